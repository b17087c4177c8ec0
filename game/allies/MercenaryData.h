#pragma once

#include <string>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"

namespace holdout {

// A soldier's configuration asset: the weapon template it carries.
struct MercenaryData {
    std::string id{}; // stable asset id, filled by the loader
    TemplateRef Weapon{};

    static void Describe(TypeBuilder<MercenaryData>& t);
};

} // namespace holdout

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "game/base/AIType.h"

namespace holdout {

// Which template an ally kind is created from. Content names the kind as the code does ("Soldier").
struct AIPrefabByType {
    AIType type{};
    TemplateRef prefab{};

    static void Describe(TypeBuilder<AIPrefabByType>& t);
    // The kind with that code name; none for anything else.
    static std::optional<AIType> TypeFromName(std::string_view name);
    static std::string_view NameOf(AIType type);

private:
    // What content wrote for `type`, checked and turned into it once the record is read.
    std::string _typeName{};
};

} // namespace holdout

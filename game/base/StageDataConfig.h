#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"

namespace holdout {

// How the menus present one stage (a configuration asset): its name, blurb and picture.
struct StageDataConfig {
    std::string id{}; // stable asset id, filled by the loader
    std::string StageName{};
    std::string StageDescription{};
    std::string StageImage{}; // a picture name, as images take them

    static void Describe(TypeBuilder<StageDataConfig>& t);
};

} // namespace holdout

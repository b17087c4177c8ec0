#pragma once

#include <string>

namespace holdout {

// What the results screen shows, already formatted by the wave director.
struct FinishData {
    std::string name{};
    std::string waves{};
    std::string time{};
    std::string kills{};
    // Jetons earned in the stage.
    int earned = 0;
};

} // namespace holdout

#include "framework/utils/OtherUtils.h"

#include <cstdlib>

#include <fmt/format.h>

namespace holdout {

namespace {

// fmt's zero padding counts the sign as a digit ("-1" for -1 at width 2), so the sign goes in front.
std::string TwoDigits(int value) {
    return fmt::format("{}{:02}", value < 0 ? "-" : "", std::abs(static_cast<long long>(value)));
}

} // namespace

std::string OtherUtils::ConvertSecondsInMinutes(int secs) {
    return TwoDigits(secs / 60) + ":" + TwoDigits(secs % 60);
}

} // namespace holdout

/*
 * Checks the minutes and seconds text made from a count of seconds.
 */
#include <gtest/gtest.h>

#include "framework/utils/OtherUtils.h"

namespace holdout {
namespace {

TEST(OtherUtilsTest, ConvertSecondsInMinutes) {
    struct Case {
        int secs;
        const char* text;
    };
    // Minutes are not wrapped into hours: 3725 is 62 * 60 + 5. For -75 both parts carry the sign,
    // -1 and -15.
    const Case cases[] = {
        {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {75, "01:15"}, {3725, "62:05"}, {6000, "100:00"}, {-75, "-01:-15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OtherUtils::ConvertSecondsInMinutes(c.secs), c.text) << c.secs;
    }
}

} // namespace
} // namespace holdout

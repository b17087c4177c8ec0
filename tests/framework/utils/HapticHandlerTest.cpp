/*
 * Checks which stored values of the "Haptic" preference let HapticHandler play, and what it does
 * when the engine has no haptics system. The first test plugs in a recorder that lists the impacts
 * in call order; the second reads the log output that takes their place.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/IHaptics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/utils/HapticHandler.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

class RecordingHaptics final : public IHaptics {
public:
    void LightImpact() override { played.emplace_back("light"); }
    void Success() override { played.emplace_back("success"); }
    std::vector<std::string> played;
};

TEST(HapticHandlerTest, PlaysOnlyWhileTheSwitchIsOn) {
    struct Case {
        std::optional<int> stored; // the "Haptic" preference; empty: never written
        bool plays;
    };
    // The stored value works as a mute flag: 1 alone silences haptics, while an unset preference,
    // 0 and even 2 leave them on.
    for (const Case c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "unset");
        // A new engine for each case keeps the preference and the recorded impacts of one case out
        // of the next.
        Engine engine;
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        if (c.stored) {
            engine.GetPreferences().SetInt("Haptic", *c.stored);
        }
        // The engine takes over the recorder; the returned reference is how the test still reads
        // it.
        auto& haptics = engine.AddSystem(std::make_unique<RecordingHaptics>(), {});
        HapticHandler::SmallHaptic(engine);
        HapticHandler::SuccessHaptic(engine);
        const std::vector<std::string> expected =
            c.plays ? std::vector<std::string>{"light", "success"} : std::vector<std::string>{};
        EXPECT_EQ(haptics.played, expected);
    }
}

TEST(HapticHandlerTest, WithoutPlatformHapticsTheLogStandsIn) {
    testing::LogCapture log;
    Engine engine; // no preference store either: vibration counts as on
    HapticHandler::SmallHaptic(engine);
    HapticHandler::SuccessHaptic(engine);
    EXPECT_TRUE(log.Contains("debug: haptic: light impact")) << log.Text();
    EXPECT_TRUE(log.Contains("info: haptic: success")) << log.Text();
}

} // namespace
} // namespace holdout

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/input/Key.h"
#include "engine/ui/Text.h"
#include "game/allies/Helicopter.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/PlayerController.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;
constexpr int QuestStage = 3;
const std::string Results = "EndScreens/Finish";

class FinishProbe final : public Behaviour {};

// What the stage stood at when it ended, read from the stage itself and not from the finish record.
struct AtTheEnd {
    bool ended = false;
    bool win = false;
    double seconds = 0.0; // game time since the start tap
    int viewWave = 0;
    int totalWaves = 0;
    int kills = 0;
};

int MinutesAndSecondsOf(const std::string& label, const std::string& prefix) {
    if (label.rfind(prefix, 0) != 0 || label.size() != prefix.size() + 5 || label[prefix.size() + 2] != ':') {
        ADD_FAILURE() << "'" << label << "' is not " << prefix << "mm:ss";
        return -1;
    }
    return std::stoi(label.substr(prefix.size(), 2)) * 60 + std::stoi(label.substr(prefix.size() + 3, 2));
}

std::string Label(StageLaunch& stage, const std::string& path) {
    const Text* text = stage.launch.Object(path).GetComponent<Text>();
    return text != nullptr ? text->GetText() : "(no text at " + path + ")";
}

void Press(StageLaunch& stage, Key key) {
    stage.launch.input.Add([key](Input& in) { in.KeyDown(key); });
    stage.launch.Frames(1);
    stage.launch.input.Add([key](Input& in) { in.KeyUp(key); });
    stage.launch.Frames(1);
}

// The escape, as the wave director calls it once the boss is down, with the hero stepping aboard.
void EscapeByHelicopter(StageLaunch& stage) {
    GameObject* heliObject = stage.ActiveScene().Find("Helicopters/EscapeHelicopter/Helicopter");
    ASSERT_NE(heliObject, nullptr);
    Helicopter& heli = *heliObject->GetComponent<Helicopter>();
    stage.launch.Bus().Fire(CallHeli{});
    ASSERT_TRUE(stage.RunUntil([&] { return heli.Arrived(); }, Helicopter::FlightInSeconds + 2.0f));
    stage.RunFor(0.5f);
    PlayerController* hero = stage.ActiveScene().FindObjectOfType<PlayerController>();
    ASSERT_NE(hero, nullptr);
    hero->GetGameObject().GetTransform().SetPosition(heli.GetTransform().Position() + Vec3(0.0f, 0.0f, 0.5f));
}

// The house falls with no revive watched: the offer's countdown runs out and the stage is lost.
void HouseFallsForGood(StageLaunch& stage) {
    stage.launch.InFrame([&] { stage.TheHouse().TakeDamage(stage.TheHouse().MaxHealth() + 1.0f); });
}

struct EndCase {
    const char* name;
    int buildIndex;
    float playSeconds;
    std::function<void(StageLaunch&)> end;
    bool win;
    // Empty: the classic "shown/total" of the wave director at the end.
    std::string waves;
};

// Every way a stage ends opens the results screen on the figures of the stage played: the waves (or a
// quest's phases) reached, the time played since the start tap and the kills, never blanks or nothing.
TEST(ResultsScreen, EveryKindOfEndShowsTheFiguresOfTheStagePlayed) {
    const EndCase cases[] = {
        {"developer win after kills", FirstStage, 12.0f,
         [](StageLaunch& s) {
             ASSERT_GT(s.KillEveryone(), 0) << "the first wave is out";
             s.launch.Frames(1);
             Press(s, Key::LeftShift);
         },
         true, ""},
        {"developer loss", FirstStage, 12.0f, [](StageLaunch& s) { Press(s, Key::LeftControl); }, false, ""},
        {"escape helicopter", FirstStage, 12.0f, EscapeByHelicopter, true, ""},
        // The shipped quest's two phases last 20 and 40 seconds.
        {"quest lost in the first phase", QuestStage, 10.0f, HouseFallsForGood, false, "1/2"},
        {"quest lost in the second phase", QuestStage, 25.0f, HouseFallsForGood, false, "2/2"},
    };
    ShippedGame game;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        StageLaunch stage{game, c.buildIndex, 5};
        stage.BuildDefences();
        AtTheEnd end;
        double startedAt = 0.0;
        auto& probe = stage.ActiveScene().CreateGameObject("FinishProbe").AddComponent<FinishProbe>();
        stage.launch.Bus().Sub<records::FinishLevelHandler::FinishSignal>(
            probe, [&](records::FinishLevelHandler::FinishSignal signal) {
                end = {.ended = true,
                       .win = signal.IsWin,
                       .seconds = stage.launch.engine.GetTime().TimeSinceStart() - startedAt,
                       .viewWave = stage.Waves().ViewWaveID(),
                       .totalWaves = stage.Waves().TotalWavesCount(),
                       .kills = stage.Controller().EnemiesKilled()};
            });
        stage.Start();
        startedAt = stage.launch.engine.GetTime().TimeSinceStart();
        stage.RunFor(c.playSeconds);
        if (!c.waves.empty()) {
            ASSERT_EQ(std::to_string(stage.Controller().StageID() + 1) + "/2", c.waves)
                << "the shipped quest phases no longer fit this case";
        }
        c.end(stage);
        GameObject& results = stage.launch.Object(Results);
        ASSERT_TRUE(stage.RunUntil([&] { return results.ActiveInHierarchy(); }, 30.0f)) << "no results screen";
        ASSERT_TRUE(end.ended);
        EXPECT_EQ(end.win, c.win);

        const std::string wave = Label(stage, Results + "/Wave");
        if (c.waves.empty()) {
            EXPECT_GT(end.totalWaves, 0);
            EXPECT_GE(end.viewWave, 1) << "the first wave has begun";
            EXPECT_EQ(wave, "波  " + std::to_string(end.viewWave) + "/" + std::to_string(end.totalWaves));
        } else {
            EXPECT_EQ(wave, "波  " + c.waves);
        }
        // Whole seconds counted from the script's first frame: at most a second and a frame behind.
        const int shownSeconds = MinutesAndSecondsOf(Label(stage, Results + "/Time"), "时间");
        EXPECT_LE(shownSeconds, static_cast<int>(end.seconds));
        EXPECT_GE(shownSeconds, static_cast<int>(end.seconds) - 2);
        EXPECT_GE(shownSeconds, static_cast<int>(c.playSeconds) - 2);
        EXPECT_EQ(Label(stage, Results + "/Kills"), "杀敌" + std::to_string(end.kills));
    }
}

} // namespace
} // namespace holdout::flowtest

/*
 * Checks the order in which a TimeService walks its updaters, including lists that change in the
 * middle of a walk, and that TimeServiceMono hands on the frame's game time. In the fixture, the
 * updaters append their names to one shared log, so a single vector shows who was called, how
 * often and in what order. Those tests call UpdateFromMono directly; the last one steps a whole
 * Engine instead.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/time/TimeService.h"
#include "framework/time/TimeServiceMono.h"

namespace holdout {
namespace {

// Writes its name to a shared log on every update and runs an optional action there.
class NamedUpdater final : public IUpdater {
public:
    // Keeps the address of the log, so the log has to outlive the updater.
    NamedUpdater(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(&log) {}
    void OnUpdate(float deltaTime) override {
        _log->push_back(_name);
        deltas.push_back(deltaTime);
        if (action) {
            action();
        }
    }
    std::function<void()> action;
    std::vector<float> deltas;

private:
    std::string _name;
    std::vector<std::string>* _log;
};

class TimeServiceTest : public ::testing::Test {
protected:
    // Declared before the updaters because members are initialised in this order and each updater
    // takes the log's address.
    std::vector<std::string> log;
    NamedUpdater a{"a", log};
    NamedUpdater b{"b", log};
    NamedUpdater c{"c", log};
    TimeService service;
};

TEST_F(TimeServiceTest, CallsUpdatersInRegistrationOrderWithTheDelta) {
    service.Register(b);
    service.Register(a);
    service.Register(b);
    service.UpdateFromMono(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(a.deltas, std::vector<float>{0.25f});
}

TEST_F(TimeServiceTest, UnRegisterRemovesOnlyTheFirstOccurrence) {
    service.Register(a);
    service.Register(b);
    service.Register(a);
    // The list a, b, a becomes b, a: the later entry of a survives and keeps its place.
    service.UnRegister(a);
    service.UnRegister(c); // never registered: nothing happens
    service.UpdateFromMono(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(TimeServiceTest, AnUpdaterRegisteredDuringTheWalkIsCalledInTheSameWalk) {
    service.Register(a);
    a.action = [&] {
        service.Register(c);
        a.action = nullptr;
    };
    service.Register(b);
    service.UpdateFromMono(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimeServiceTest, AnUpdaterThatLeavesDuringTheWalkIsNotCalledAgain) {
    service.Register(a);
    service.Register(b);
    b.action = [&] { service.UnRegister(b); };
    service.Register(c);
    // In the first walk b leaves position 1, c slides into it and the walk goes on at position 2,
    // which is the end. The second walk sees a, c.
    service.UpdateFromMono(0.1f);
    service.UpdateFromMono(0.1f);
    // The walk goes by position: whoever moves into the leaver's place waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "c"}));
}

TEST(TimeServiceMonoTest, EveryFrameForwardsTheFramesGameTime) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& mono = scene.CreateGameObject("Clock").AddComponent<TimeServiceMono>();
    std::vector<std::string> log;
    NamedUpdater updater("u", log);
    mono.Register(updater);

    engine.Step(1.0f / 60.0f);
    // Read straight after the step, since the next step replaces the value.
    const float firstFrame = engine.GetTime().DeltaTime();
    engine.GetTime().SetTimeScale(0.5f);
    engine.Step(1.0f / 60.0f);
    const float slowFrame = engine.GetTime().DeltaTime();
    mono.UnRegister(updater);
    // The updater is gone by now, so this frame must not add a third delta.
    engine.Step(1.0f / 60.0f);

    ASSERT_EQ(updater.deltas.size(), 2u);
    EXPECT_FLOAT_EQ(updater.deltas[0], firstFrame);
    EXPECT_FLOAT_EQ(updater.deltas[1], slowFrame);
    EXPECT_FLOAT_EQ(slowFrame, firstFrame * 0.5f) << "game time, scaled";
}

} // namespace
} // namespace holdout

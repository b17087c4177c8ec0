/*
 * Checks which clip events an Animator calls, in which frame and in what order. A scene is built
 * from controller JSON, frames are stepped, and the Animator calls operations on the EventProbe
 * beside it, which records each call with the engine's frame count. The expectations read that
 * record by name or by frame. Frame numbers start at 1, so with frames of 1/8 s a clip time of t
 * seconds is reached in frame 8t, rounded up. Speeds and parameters have to be set before the step
 * they are meant for.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorTestSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using testing::AnimatorScene;
using testing::OneLayer;
using Frames = std::vector<long long>;
using Names = std::vector<std::string>;

// Frames are 1/8 s; a state of `length` seconds with one event, played from the first frame.
TEST(AnimatorEventTest, EventCallsItsOperationOnTheFrameThatReachesItsKeyTime) {
    struct Case {
        const char* event;
        float length;
        long long frame;
    };
    const Case cases[] = {
        {R"("time": 0.3)", 1.0f, 3},    // 0.25 < 0.3 <= 0.375
        {R"("time": 0.25)", 1.0f, 2},   // exactly on a frame: that frame, not the next
        {R"("seconds": 0.3)", 2.0f, 3}, // absolute: 0.15 of a two-second clip
        {R"("time": 0)", 1.0f, 1},      // the clip's first frame
        {R"("time": 1)", 1.0f, 8},      // its last
    };
    for (const Case& c : cases) {
        // A fresh scene for each row starts the frame count again, so the expected frame is
        // counted from the start of the clip.
        AnimatorScene f(OneLayer(R"([{"name": "Swing", "length": )" + std::to_string(c.length) + R"(, "events": [{)" +
                                 c.event + R"(, "operation": "Hit"}]}])"));
        // 40 frames are 5 s, well past the end of even the two-second clip, so an event that fired
        // a second time would add a frame to the list and fail the comparison.
        f.Step(40);
        EXPECT_EQ(f.Probe().FramesOf("Hit"), Frames{c.frame}) << c.event;
    }
}

// Each row is one frame: the animator's speed and the state's speed parameter for it. Speeding up,
// holding still and slowing down move the clip past each key time exactly once.
TEST(AnimatorEventTest, SpeedChangesNeitherSkipNorRepeatAnEvent) {
    AnimatorScene f(OneLayer(R"([{"name": "Swing", "length": 1, "speedParameter": "Pace", "events": [
                                    {"time": 0.3, "operation": "Mark", "stringParameter": "a"},
                                    {"time": 0.6, "operation": "Mark", "stringParameter": "b"},
                                    {"time": 0.9, "operation": "Mark", "stringParameter": "c"}]}])",
                             "[]", R"([{"name": "Pace", "type": "Float", "default": 1}])"));
    struct FrameSpeed {
        float speed;
        float pace;
    };
    const FrameSpeed frames[] = {
        {1, 1},    {1, 1},    // 0.25
        {0, 1},    {1, 0},    // held at 0.25
        {1, 3},               // 0.625: a and b in one frame
        {0.5f, 1}, {-1, 1},   // 0.6875, a negative speed holds still
        {1, 0.5f}, {2, 0.5f}, // 0.75, 0.875
        {1, 1},               // 1.0: c
        {4, 4},               // past the end of a clip that plays once: nothing more
    };
    // The two speeds multiply: {2, 0.5} moves the clip by the plain 0.125, while {0.5, 1} moves it
    // by 0.0625. Both are set before Step so that they apply to that very frame.
    for (const FrameSpeed& frame : frames) {
        f.Anim().SetSpeed(frame.speed);
        f.Anim().SetFloat("Pace", frame.pace);
        f.Step();
    }
    // The two held frames count as frames but add no time, so the clip goes from 0.25 to 0.625 in
    // frame 5 and passes 0.3 and 0.6 together.
    EXPECT_EQ(f.Probe().FramesOf("a"), Frames{5});
    EXPECT_EQ(f.Probe().FramesOf("b"), Frames{5});
    EXPECT_EQ(f.Probe().FramesOf("c"), Frames{10});
    // Three names in all also proves that the last frame, at 16 times the speed, neither called
    // "c" again nor wrapped round to "a".
    EXPECT_EQ(f.Probe().Names(), (Names{"a", "b", "c"}));
}

TEST(AnimatorEventTest, LoopCallsItsEventsOnEveryPass) {
    // The events are listed out of time order on purpose: the key time decides when each fires,
    // not its place in the list.
    AnimatorScene f(OneLayer(R"([{"name": "Walk", "length": 1, "loop": true, "events": [
                                    {"time": 0.5, "operation": "Mark", "stringParameter": "step"},
                                    {"time": 0, "operation": "Mark", "stringParameter": "start"}]}])"));
    f.Step(24); // three passes
    // A pass is 8 frames. The event at 0 fires in frame 1 as playback starts, then in each frame
    // that lands on the wrap: 8, 16 and 24. The end of one pass and the start of the next are one
    // moment and give one call.
    EXPECT_EQ(f.Probe().FramesOf("start"), (Frames{1, 8, 16, 24}));
    EXPECT_EQ(f.Probe().FramesOf("step"), (Frames{4, 12, 20}));
    // After exactly three passes a loop reports phase 0, the start of a new pass, where a clip
    // that plays once would stay at 1.
    EXPECT_FLOAT_EQ(f.Anim().CurrentState().Phase(), 0.0f);
}

TEST(AnimatorEventTest, LongFrameCallsEveryEventItPassedInTimeOrder) {
    AnimatorScene once(OneLayer(R"([{"name": "Swing", "length": 1, "events": [
                                       {"time": 0.2, "operation": "Mark", "stringParameter": "second"},
                                       {"time": 0.1, "operation": "Mark", "stringParameter": "first"},
                                       {"time": 0.3, "operation": "Mark", "stringParameter": "later"}]}])"));
    // Stepping the engine directly gives a frame of a chosen length instead of the scene's 1/8 s.
    // This one covers 0 to 0.25, so it passes 0.1 and 0.2 but not 0.3.
    once.GetEngine().Step(0.25f);
    EXPECT_EQ(once.Probe().Names(), (Names{"first", "second"}));

    // An eighth-of-a-second loop and a frame of 5/16 s: two and a half passes at once.
    AnimatorScene loop(OneLayer(R"([{"name": "Spin", "length": 0.125, "loop": true, "events": [
                                       {"time": 0.5, "operation": "Hit"},
                                       {"time": 0.9, "operation": "Mark", "stringParameter": "end"}]}])"));
    loop.GetEngine().Step(0.3125f);
    // Counted in passes, the frame runs from 0 to 2.5 and meets 0.5, 0.9, 1.5, 1.9 and 2.5. The
    // last lies exactly on the end of the frame and still belongs to it.
    EXPECT_EQ(loop.Probe().Names(), (Names{"Hit", "end", "Hit", "end", "Hit"}));
}

TEST(AnimatorEventTest, ThrowingHandlerIsLoggedAndTheAnimationGoesOn) {
    // Boom and the first Hit share a key time, so they fall in the same frame with the throwing
    // one first. This shows that an exception does not cost the events after it.
    AnimatorScene f(OneLayer(R"([{"name": "Swing", "length": 1, "events": [
                                    {"time": 0.2, "operation": "Boom"}, {"time": 0.2, "operation": "Hit"},
                                    {"time": 0.5, "operation": "Hit"}]},
                                 {"name": "Idle", "loop": true}])",
                             R"([{"from": "Swing", "to": "Idle", "exitTime": 1}])"));
    // The capture has to exist before the steps, since the handler throws during them.
    testing::LogCapture log;
    // Eight frames bring the clip to its end; the ninth takes the exit-time transition to Idle.
    f.Step(9);
    EXPECT_EQ(f.Probe().Names(), (Names{"Boom", "Hit", "Hit"}));
    EXPECT_TRUE(log.Contains("clip event 'Boom' of state 'Swing' on 'Unit'")) << log.Text();
    EXPECT_TRUE(log.Contains("boom went the handler")) << log.Text();
    EXPECT_EQ(f.State(), "Idle");
}

TEST(AnimatorEventTest, HandlerThatLeavesTheStateEndsItsRemainingEvents) {
    AnimatorScene f(OneLayer(R"([{"name": "Swing", "length": 1, "events": [
                                    {"time": 0.1, "operation": "Leave"}, {"time": 0.2, "operation": "Hit"}]},
                                 {"name": "Idle", "loop": true}])"));
    // One frame of 0.25 s passes both key times, so Hit is already due when Leave switches the
    // state from inside its own call. With 1/8 s frames the two would fall in separate frames and
    // the case would not arise.
    f.GetEngine().Step(0.25f);
    // Further frames would reveal a Hit that was merely put off rather than dropped.
    f.Step(4);
    EXPECT_EQ(f.Probe().Names(), Names{"Leave"});
    EXPECT_EQ(f.State(), "Idle");
}

TEST(AnimatorEventTest, EventsOfALayerWithoutWeightDoNotFire) {
    // Written out in full because OneLayer can only describe a single layer. Both events sit at
    // 0.5, so the weight is what sets the layers apart.
    AnimatorScene f(R"({"layers": [
        {"name": "Base", "states": [{"name": "Walk", "length": 1, "loop": true,
                                     "events": [{"time": 0.5, "operation": "Mark", "stringParameter": "base"}]}]},
        {"name": "Arms", "weight": 0, "states": [{"name": "Swing", "length": 1, "loop": true,
                                     "events": [{"time": 0.5, "operation": "Hit"}]}]}]})");
    f.Step(8);
    // Any event passed at weight 0 is lost, not saved up: Hit is seen in frame 12 alone. A weight
    // of 0.3 is enough for the event to fire, with no blending of the call itself.
    f.Anim().SetLayerWeight(1, 0.3f);
    f.Step(8);
    EXPECT_EQ(f.Probe().FramesOf("base"), (Frames{4, 12}));
    EXPECT_EQ(f.Probe().FramesOf("Hit"), Frames{12});
}

TEST(AnimatorEventTest, EventHandsItsArgumentToTheOperation) {
    // Each event carries both an int and a string. The parameter type of the operation picks the
    // one that is passed: Count takes the int and Mark the string.
    AnimatorScene f(OneLayer(R"([{"name": "Swing", "length": 1, "events": [
                                    {"time": 0.1, "operation": "Count", "intParameter": 3,
                                     "stringParameter": "ignored"},
                                    {"time": 0.2, "operation": "Mark", "stringParameter": "ok", "intParameter": 1}]}])"));
    f.Step(2);
    EXPECT_EQ(f.Probe().Names(), (Names{"Count 3", "ok"}));
}

} // namespace
} // namespace holdout

/*
 * Drives an Animator through a state machine written as JSON and checks which state it is in after
 * a given number of frames. Tests set parameters, step the scene, then read the state's name and
 * normalized time. A frame first looks for a transition and then advances the state it ends up in,
 * which is why a newly entered state already shows one frame of time. The remaining tests cover
 * what surrounds this: defaults, disabling and reactivation, layer weights and the logging of bad
 * parameter names.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorTestSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using testing::AnimatorScene;

// Idle leads to a state per kind of condition; Attack plays once and goes back by exit time; Patrol
// loops and leaves at the middle of a pass once told to stop; Die and Hurt are reached from any state.
const char* const Controller = R"({
    "parameters": [
        {"name": "Attack", "type": "Trigger"}, {"name": "Die", "type": "Trigger"},
        {"name": "Hurt", "type": "Trigger"}, {"name": "Moving", "type": "Bool"},
        {"name": "Stop", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 0.25},
        {"name": "Kind", "type": "Int", "default": 1}],
    "layers": [
        {"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Attack", "length": 1.0},
            {"name": "Idle", "loop": true}, {"name": "Walk", "loop": true}, {"name": "Run", "loop": true},
            {"name": "Special"}, {"name": "Patrol", "loop": true},
            {"name": "Die", "length": 2.0}, {"name": "Hurt", "length": 0.5}],
         "transitions": [
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Moving", "mode": "Equals", "value": true}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Moving", "mode": "IfNot"}]},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "value": 0.5}]},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "value": 0.1}]},
            {"from": "Idle", "to": "Special", "conditions": [{"parameter": "Kind", "mode": "Equals", "value": 2}]},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0},
            {"from": "Patrol", "to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Stop"}]},
            {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die"}]},
            {"from": "Any", "to": "Hurt", "canTransitionToSelf": true, "conditions": [{"parameter": "Hurt"}]}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "Aim", "loop": true}]}]})";

// Each case gets its own scene, so a parameter set by one cannot hold a condition for the next.
// One step is enough, because a condition that holds takes effect in the first frame after it was
// set.
TEST(AnimatorTransitionTest, EachKindOfConditionTakesItsTransition) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // Speed starts at 0.25, between the thresholds 0.1 and 0.5, and Kind starts at 1, so nothing
    // leaves Idle by default. Greater is strict: 0.5 stays in Idle and 0.6 goes to Run.
    const Case cases[] = {
        {"defaults hold no condition", [](Animator&) {}, "Idle"},
        {"a trigger", [](Animator& a) { a.SetTrigger("Attack"); }, "Attack"},
        {"a bool equal to true", [](Animator& a) { a.SetBool("Moving", true); }, "Walk"},
        {"a float not above its threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"a float above its threshold", [](Animator& a) { a.SetFloat("Speed", 0.6f); }, "Run"},
        {"an int other than the value", [](Animator& a) { a.SetInteger("Kind", 3); }, "Idle"},
        {"an int equal to the value", [](Animator& a) { a.SetInteger("Kind", 2); }, "Special"},
        {"a trigger set and reset",
         [](Animator& a) {
             a.SetTrigger("Attack");
             a.ResetTrigger("Attack");
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        AnimatorScene f(Controller);
        c.set(f.Anim());
        f.Step();
        EXPECT_EQ(f.State(), c.state) << c.what;
    }
}

TEST(AnimatorTransitionTest, ParametersStartAtTheirDefaults) {
    AnimatorScene f(Controller);
    EXPECT_FLOAT_EQ(f.Anim().GetFloat("Speed"), 0.25f);
    EXPECT_EQ(f.Anim().GetInteger("Kind"), 1);
    EXPECT_FALSE(f.Anim().GetBool("Moving"));
    EXPECT_FALSE(f.Anim().IsTriggerSet("Attack"));
    // No frame has been stepped, so states are already in place before the first one. Idle is
    // chosen by "defaultState" although Attack is listed first; the Upper layer names no default
    // and starts in its first state.
    EXPECT_EQ(f.State(), "Idle");
    EXPECT_EQ(f.State(1), "Aim");
}

TEST(AnimatorTransitionTest, TriggerIsUsedUpByTheTransitionThatTakesIt) {
    AnimatorScene f(Controller);
    f.Anim().SetTrigger("Attack");
    f.Step();
    EXPECT_EQ(f.State(), "Attack");
    EXPECT_FALSE(f.Anim().IsTriggerSet("Attack"));

    // Set again where nothing uses it, it waits for the next state that does.
    f.Anim().SetTrigger("Attack");
    // These frames bring Attack to its end without leaving it. No transition out of Attack asks
    // for the trigger, so it stays set.
    f.Step(7);
    EXPECT_TRUE(f.Anim().IsTriggerSet("Attack"));
    // Only one transition is taken per frame. The trigger is waiting and Idle would use it at
    // once, yet this frame stops in Idle and the next one goes on to Attack.
    f.Step(); // back to Idle by exit time
    EXPECT_EQ(f.State(), "Idle");
    f.Step();
    EXPECT_EQ(f.State(), "Attack");
    EXPECT_FALSE(f.Anim().IsTriggerSet("Attack"));
}

TEST(AnimatorTransitionTest, ExitTimeLeavesOnceTheClipHasPlayedThatFar) {
    AnimatorScene f(Controller);
    f.Anim().SetTrigger("Attack");
    f.Step(8); // 8 frames of 1/8 s: the one-second clip is at its end
    // The exit time is tested before the clip advances, so the frame that reaches 1.0 still ends
    // in Attack and the ninth frame leaves.
    EXPECT_EQ(f.State(), "Attack");
    EXPECT_DOUBLE_EQ(f.Anim().CurrentState().normalizedTime, 1.0);
    EXPECT_FLOAT_EQ(f.Anim().CurrentState().Phase(), 1.0f);
    f.Step();
    EXPECT_EQ(f.State(), "Idle");
    // The frame that takes the transition also plays the new state: Idle is already 1/8 s in. It
    // gives no length, and 0.125 is what a length of one second yields.
    EXPECT_DOUBLE_EQ(f.Anim().CurrentState().normalizedTime, 0.125);
}

// Patrol leaves at 0.5 of a pass when Stop holds then; told later in the pass, it finishes that pass
// and leaves at the middle of the next.
TEST(AnimatorTransitionTest, LoopWithExitTimeLeavesOnlyAsAPassGoesByIt) {
    struct Case {
        int framesBeforeStop;
        int framesInPatrol;
    };
    // Stopped after 2 frames (0.25), Patrol reaches 0.5 in frame 4. Stopped after 5 frames
    // (0.625), the middle is already behind it, so it runs on to 1.5 in frame 12. In both cases
    // the frame after that leaves.
    const Case cases[] = {{2, 4}, {5, 12}};
    for (const Case& c : cases) {
        AnimatorScene f(Controller);
        // No transition leads into Patrol, so Play enters it directly. Doing this before any step
        // makes the frame counts start from the beginning of the clip.
        f.Anim().Play("Patrol");
        f.Step(c.framesBeforeStop);
        f.Anim().SetBool("Stop", true);
        f.Step(c.framesInPatrol - c.framesBeforeStop);
        EXPECT_EQ(f.State(), "Patrol") << "stopped after " << c.framesBeforeStop;
        f.Step();
        EXPECT_EQ(f.State(), "Idle") << "stopped after " << c.framesBeforeStop;
    }
}

TEST(AnimatorTransitionTest, AnyStateTransitionComesFirstAndRestartsOnlyWhenAllowed) {
    AnimatorScene f(Controller);
    f.Anim().SetBool("Moving", true);
    f.Anim().SetTrigger("Die");
    f.Step();
    EXPECT_EQ(f.State(), "Die"); // Idle -> Walk also held, but Any state goes first

    f.Step(2);
    f.Anim().SetTrigger("Die");
    // Die has no "canTransitionToSelf", so the transition is not taken while Die is playing, and a
    // trigger that no transition took stays set. Four frames of a two-second clip make 0.25; a
    // restart would have given 0.0625.
    f.Step();
    EXPECT_EQ(f.State(), "Die");
    EXPECT_DOUBLE_EQ(f.Anim().CurrentState().normalizedTime, 4 * 0.125 / 2.0); // not restarted
    EXPECT_TRUE(f.Anim().IsTriggerSet("Die"));

    // The leftover trigger has to go first, or it would pull the animator from Hurt back to Die in
    // the next frame.
    f.Anim().ResetTrigger("Die");
    f.Anim().SetTrigger("Hurt");
    f.Step(2);
    f.Anim().SetTrigger("Hurt");
    f.Step();
    EXPECT_EQ(f.State(), "Hurt");
    // Two frames had brought the half-second clip to 0.5. A third without a restart would read
    // 0.75; restarted, it reads 0.25.
    EXPECT_DOUBLE_EQ(f.Anim().CurrentState().normalizedTime, 0.125 / 0.5); // restarted
}

TEST(AnimatorTransitionTest, DisabledAnimatorIsFrozenAndAReactivatedObjectStartsOver) {
    AnimatorScene f(Controller);
    Animator& animator = f.Anim();
    animator.SetTrigger("Attack");
    f.Step(2);
    animator.SetEnabled(false);
    // Parameters can still be set while the animator is disabled. The value is kept and read back
    // after it is enabled again, whereas states and clip time stand still.
    animator.SetBool("Moving", true);
    f.Step(3);
    EXPECT_EQ(f.State(), "Attack");
    EXPECT_DOUBLE_EQ(animator.CurrentState().normalizedTime, 0.25);
    // Enabling resumes where the clip stopped: 0.25 plus one frame is 0.375, with none of the
    // three missed frames made up.
    animator.SetEnabled(true);
    f.Step();
    EXPECT_DOUBLE_EQ(animator.CurrentState().normalizedTime, 0.375);
    EXPECT_TRUE(animator.GetBool("Moving"));

    // Moved away from the controller's 0.5 so that the reset can be seen below.
    animator.SetLayerWeight(1, 1.0f);
    f.Find("Unit").SetActive(false);
    // Unlike enabling the component, reactivating the object resets states, parameters and layer
    // weights at once, without a step in between.
    f.Find("Unit").SetActive(true);
    EXPECT_EQ(f.State(), "Idle");
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.5f);
}

TEST(AnimatorTransitionTest, LayerWeightsAreClampedAndTheBaseLayerAlwaysWeighsOne) {
    AnimatorScene f(Controller);
    Animator& animator = f.Anim();
    // An ASSERT, because the calls below use layer 1 and mean nothing if it does not exist.
    ASSERT_EQ(animator.LayerCount(), 2);
    EXPECT_EQ(animator.GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator.GetLayerIndex("Lower"), -1);
    animator.SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
    animator.SetLayerWeight(1, -1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.0f);
    // The base layer ignores the weight it is given, even one inside the 0..1 range.
    animator.SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1.0f);
}

TEST(AnimatorTransitionTest, UnknownOrMistypedParameterIsLoggedOncePerName) {
    AnimatorScene f(Controller);
    // Created after the scene, so the counts below cover only what these calls and the step write.
    testing::LogCapture log;
    Animator& animator = f.Anim();
    animator.SetFloat("Sped", 1.0f);
    animator.SetFloat("Sped", 2.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Sped"), 0.0f);
    // A different call with the same wrong name adds no line: the limit is per name, not per call
    // or per type.
    animator.SetTrigger("Sped");
    animator.SetFloat("Attack", 1.0f);
    animator.SetFloat("Attack", 1.0f);
    // Had SetFloat touched the trigger 'Attack', this frame would have left Idle.
    f.Step();

    const auto lines = log.Lines();
    const auto mentioning = [&lines](std::string_view text) {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentioning("no parameter 'Sped'"), 1) << log.Text();
    EXPECT_EQ(mentioning("'Attack' of controller 'test.controller' is a Trigger, not a Float"), 1) << log.Text();
    // One line for 'Sped' and one for 'Attack' are the only errors, so none with a different
    // wording slipped past the two counts above.
    EXPECT_EQ(mentioning("error: Animator on 'Unit'"), 2) << log.Text();
    EXPECT_EQ(f.State(), "Idle"); // and nothing was set
}

} // namespace
} // namespace holdout

/*
 * Pins how Input turns raw key, mouse and finger events into the state that game code polls each
 * frame, and how keys map to names and back. A test starts a frame with BeginFrame, sends events,
 * then reads held state, down and up edges, the pointer position or the list of touches. Edges and
 * touch deltas belong to one frame, so what a read returns depends on where BeginFrame falls among
 * the events. Keys, mouse and first finger run through one shared table of edge cases, while touch
 * phases, finger order and the choice of the finger that drives the pointer have their own tests.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace holdout {

// Readable failures; internal linkage keeps it out of other test files' way.
[[maybe_unused]] static void PrintTo(const Touch& touch, std::ostream* out) {
    // Indexed by the numeric value of TouchPhase, so the order here must match the order of the
    // enumerators. Adding or reordering a phase without changing this list would print a wrong
    // name or read past its end.
    static constexpr const char* Phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    *out << "{finger " << touch.fingerId << " at (" << touch.position.x << ", " << touch.position.y << ") delta ("
         << touch.deltaPosition.x << ", " << touch.deltaPosition.y << ") " << Phases[static_cast<int>(touch.phase)]
         << "}";
}

namespace {

// ---- key names ----

TEST(KeyNameTest, EveryKeyHasAUniqueNameThatReadsBack) {
    // Collects the names seen so far. Two keys sharing a name could not both read back, since
    // KeyFromName returns a single key for a name.
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < KeyCount; ++i) {
        // Relies on the keys being numbered from 0 to KeyCount - 1 without gaps.
        const auto key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

// The round trip above would pass with any set of distinct names, so this table fixes the actual
// spellings that script files depend on. The digits are where the two differ: the enumerator is
// Digit0 but the name is "0".
TEST(KeyNameTest, NamesAreTheOnesScriptsUse) {
    const std::vector<std::pair<std::string_view, Key>> cases = {
        {"A", Key::A},
        {"K", Key::K},
        {"Z", Key::Z},
        {"0", Key::Digit0},
        {"9", Key::Digit9},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"UpArrow", Key::UpArrow},
        {"LeftArrow", Key::LeftArrow},
        {"Space", Key::Space},
        {"Return", Key::Return},
        {"Escape", Key::Escape},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Delete", Key::Delete},
        {"LeftShift", Key::LeftShift},
        {"RightControl", Key::RightControl},
        {"LeftAlt", Key::LeftAlt},
        {"RightAlt", Key::RightAlt},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(KeyFromName(name), key) << name;
        EXPECT_EQ(KeyName(key), name);
    }
}

// Near misses, showing that the match is exact. Case counts ("k", "space"), a trailing blank is
// not trimmed ("A "), an enumerator's own spelling is no substitute ("Digit0"), and F0 and F13 lie
// just outside the function keys.
TEST(KeyNameTest, UnknownNamesAreRejected) {
    for (std::string_view name : {"", "Foo", "k", "space", "Alpha1", "Digit0", "F13", "F0", "Up", "Enter", "A "}) {
        EXPECT_EQ(KeyFromName(name), std::nullopt) << "'" << name << "'";
    }
}

// ---- press/release edges, shared by keys, the mouse and the first finger ----

// One way of pressing and reading "the button": a key, the mouse, or the first finger seen through the pointer.
struct Control {
    // Plain function pointers are enough because the lambdas below capture nothing. The reading
    // functions take a const Input, so looking at the state cannot be what changes it.
    const char* name;
    void (*press)(Input&);
    void (*release)(Input&);
    bool (*held)(const Input&);
    bool (*down)(const Input&);
    bool (*up)(const Input&);
};

const Control KeyControl{
    "key",
    [](Input& in) { in.KeyDown(Key::J); },
    [](Input& in) { in.KeyUp(Key::J); },
    [](const Input& in) { return in.GetKey(Key::J); },
    [](const Input& in) { return in.GetKeyDown(Key::J); },
    [](const Input& in) { return in.GetKeyUp(Key::J); },
};
const Control MouseControl{
    "mouse",
    [](Input& in) {
        in.PointerDown({10.0f, 20.0f});
    },
    [](Input& in) {
        in.PointerUp({10.0f, 20.0f});
    },
    [](const Input& in) { return in.GetPointer(); },
    [](const Input& in) { return in.GetPointerDown(); },
    [](const Input& in) { return in.GetPointerUp(); },
};
// Read through the pointer getters, as the mouse is. Finger 3 counts as the first finger because
// no other one is down; its id does not matter.
const Control FingerControl{
    "finger",
    [](Input& in) {
        in.TouchDown(3, {10.0f, 20.0f});
    },
    [](Input& in) {
        in.TouchUp(3, {10.0f, 20.0f});
    },
    [](const Input& in) { return in.GetPointer(); },
    [](const Input& in) { return in.GetPointerDown(); },
    [](const Input& in) { return in.GetPointerUp(); },
};

struct EdgeCase {
    // One string per frame: 'D' presses, 'U' releases, in that order within the frame.
    std::vector<std::string> frames;
    // The three flags are the state expected after the last frame in the list. Results of earlier
    // frames are not checked, which is why longer sequences appear again with one more frame
    // added.
    bool held;
    bool down;
    bool up;
};

// Labels a failing case. The frames "D" and "UD" give "[D][UD]", and a frame without events shows
// as "[]".
std::string Describe(const EdgeCase& c) {
    std::string text;
    for (const std::string& frame : c.frames) {
        text += "[" + frame + "]";
    }
    return text;
}

// Edges record what happened during the frame, while held is where the button ended up. For "D"
// then "UD", the second frame sees a release and a new press, so both edges are true and the
// button is still held.
TEST(InputEdgeTest, EdgesAndHeldStateFollowTheEventsOfEachFrame) {
    const std::vector<EdgeCase> cases = {
        {{"D"}, true, true, false},
        {{"D", ""}, true, false, false},
        {{"D", "", ""}, true, false, false},
        {{"D", "U"}, false, false, true},
        {{"D", "U", ""}, false, false, false},
        // A tap shorter than a frame is seen as both edges.
        {{"DU"}, false, true, true},
        {{"DU", ""}, false, false, false},
        // Let go and pressed again within one frame: both edges, and still held.
        {{"D", "UD"}, true, true, true},
        {{"DUD"}, true, true, true},
        {{"DUDU"}, false, true, true},
        // A repeat of a held press is not a new press; a release of nothing is not a release.
        {{"D", "D"}, true, false, false},
        {{"DD"}, true, true, false},
        {{"U"}, false, false, false},
        {{"D", "U", "U"}, false, false, false},
    };
    for (const Control& control : {KeyControl, MouseControl, FingerControl}) {
        for (const EdgeCase& c : cases) {
            Input input;
            for (const std::string& frame : c.frames) {
                // Called even for a frame whose string is empty, since the passing of a frame is
                // what clears the edges of the one before.
                input.BeginFrame();
                for (char event : frame) {
                    (event == 'D' ? control.press : control.release)(input);
                }
            }
            const std::string where = std::string(control.name) + " " + Describe(c);
            EXPECT_EQ(control.held(input), c.held) << where;
            EXPECT_EQ(control.down(input), c.down) << where;
            EXPECT_EQ(control.up(input), c.up) << where;
        }
    }
}

// Shift stays held across the second frame without an edge while Digit1 is released. The two keys
// that were not touched guard against state leaking to the other shift or to a neighbouring digit.
TEST(InputEdgeTest, KeysAreIndependent) {
    Input input;
    input.BeginFrame();
    input.KeyDown(Key::LeftShift);
    input.KeyDown(Key::Digit1);
    input.BeginFrame();
    input.KeyUp(Key::Digit1);

    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    EXPECT_FALSE(input.GetKeyDown(Key::LeftShift));
    EXPECT_FALSE(input.GetKey(Key::Digit1));
    EXPECT_TRUE(input.GetKeyUp(Key::Digit1));
    EXPECT_FALSE(input.GetKey(Key::RightShift));
    EXPECT_FALSE(input.GetKeyUp(Key::Digit2));
}

// A move counts without a button held, as when hovering, and the position of a release stays in
// force in later frames until something moves the pointer again.
TEST(InputPointerTest, PositionFollowsTheMouseHeldOrNot) {
    Input input;
    input.BeginFrame();
    input.PointerMove({5.0f, 6.0f});
    EXPECT_EQ(input.PointerPosition(), Vec2(5.0f, 6.0f));
    EXPECT_FALSE(input.GetPointer());

    input.PointerDown({100.0f, 200.0f});
    input.PointerMove({110.0f, 220.0f});
    EXPECT_EQ(input.PointerPosition(), Vec2(110.0f, 220.0f));
    input.BeginFrame();
    input.PointerUp({120.0f, 230.0f});
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), Vec2(120.0f, 230.0f));
}

TEST(InputPointerTest, ScreenIsPortraitPhoneSizedUntilSet) {
    Input input;
    EXPECT_EQ(input.ScreenSize(), Vec2(540.0f, 960.0f));
    input.SetScreenSize({1080.0f, 1920.0f});
    EXPECT_EQ(input.ScreenSize(), Vec2(1080.0f, 1920.0f));
}

// ---- touches ----

std::vector<Touch> Touches(const Input& input) {
    // Gathers the reported touches in order so a test can compare the whole list, which also
    // catches a touch too many. The loop is bounded by TouchCount, so GetTouch stays within its
    // range.
    std::vector<Touch> touches;
    for (int i = 0; i < input.TouchCount(); ++i) {
        touches.push_back(input.GetTouch(i));
    }
    return touches;
}

// The delta is measured from where the touch stood when the frame began, not from the previous
// event. From (100, 100) by way of (110, 95) to (130, 90) gives (30, -10).
TEST(InputTouchTest, PhasesAndDeltasOverOneTouchsLife) {
    Input input;
    input.BeginFrame();
    input.TouchDown(7, {100.0f, 100.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{7, {100.0f, 100.0f}, {0.0f, 0.0f}, TouchPhase::Began}}));

    input.BeginFrame();
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{7, {100.0f, 100.0f}, {0.0f, 0.0f}, TouchPhase::Stationary}}));

    // Two moves in one frame add up.
    input.BeginFrame();
    input.TouchMove(7, {110.0f, 95.0f});
    input.TouchMove(7, {130.0f, 90.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{7, {130.0f, 90.0f}, {30.0f, -10.0f}, TouchPhase::Moved}}));

    input.BeginFrame();
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{7, {130.0f, 90.0f}, {0.0f, 0.0f}, TouchPhase::Stationary}}));

    // Moving to where it already is is not a move.
    input.BeginFrame();
    input.TouchMove(7, {130.0f, 90.0f});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    // The release itself moves the finger from 130 to 135, giving a delta of (5, 0). The phase is
    // still Ended, so a final movement has to be read from the delta.
    input.BeginFrame();
    input.TouchUp(7, {135.0f, 90.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{7, {135.0f, 90.0f}, {5.0f, 0.0f}, TouchPhase::Ended}}));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// Began wins over Moved in the first frame, while the delta still counts from the point where the
// finger went down, here 15 - 10 = 5.
TEST(InputTouchTest, ATouchThatBeganThisFrameReportsBeganEvenAfterMoving) {
    Input input;
    input.BeginFrame();
    input.TouchDown(1, {10.0f, 10.0f});
    input.TouchMove(1, {15.0f, 10.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, {15.0f, 10.0f}, {5.0f, 0.0f}, TouchPhase::Began}}));
}

// Ended replaces Began when both happen in one frame, so code that waits for Began alone does not
// see such a touch.
TEST(InputTouchTest, ATouchShorterThanAFrameIsReportedOnceAsEnded) {
    Input input;
    input.BeginFrame();
    input.TouchDown(1, {10.0f, 10.0f});
    input.TouchUp(1, {10.0f, 10.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, {10.0f, 10.0f}, {0.0f, 0.0f}, TouchPhase::Ended}}));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// The order is by time of going down (4, 2, 9) and not by id. The ended finger keeps its index for
// the frame it ends in; after that finger 9 slides from index 2 to 1, so a finger must be followed
// by its fingerId and not by its index.
TEST(InputTouchTest, FingersKeepTheOrderTheyWentDownInAndAnEndedOneLeavesTheRest) {
    Input input;
    input.BeginFrame();
    input.TouchDown(4, {1.0f, 1.0f});
    input.TouchDown(2, {2.0f, 2.0f});
    input.TouchDown(9, {3.0f, 3.0f});
    input.BeginFrame();
    input.TouchUp(2, {2.0f, 2.0f});
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);

    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    EXPECT_EQ(input.GetTouch(1).fingerId, 9);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
}

// Two entries share finger id 1 in this frame. The move must go to the new touch, from 50 to 60,
// and leave the ended one alone; in the next frame only the new one remains.
TEST(InputTouchTest, AFingerLiftedAndPlacedAgainInOneFrameIsTwoTouches) {
    Input input;
    input.BeginFrame();
    input.TouchDown(1, {10.0f, 10.0f});
    input.BeginFrame();
    input.TouchUp(1, {10.0f, 10.0f});
    input.TouchDown(1, {50.0f, 50.0f});
    input.TouchMove(1, {60.0f, 50.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, {10.0f, 10.0f}, {0.0f, 0.0f}, TouchPhase::Ended},
                                                  {1, {60.0f, 50.0f}, {10.0f, 0.0f}, TouchPhase::Began}}));
    input.BeginFrame();
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, {60.0f, 50.0f}, {0.0f, 0.0f}, TouchPhase::Stationary}}));
}

// Nothing went down, so the stray up and cancel must not create a touch or give the pointer a
// release edge.
TEST(InputTouchTest, EventsForFingersThatAreNotDownAreIgnored) {
    Input input;
    input.BeginFrame();
    input.TouchMove(3, {1.0f, 1.0f});
    input.TouchUp(3, {1.0f, 1.0f});
    input.TouchCancel(3);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetPointerUp());

    // A second down of a finger that is down is a move, not a new touch.
    input.TouchDown(3, {1.0f, 1.0f});
    input.BeginFrame();
    // Finger 3 was placed at x = 1 in the frame before, so this down at x = 4 is reported as a
    // move of 3. The pointer gets no second down edge from it.
    input.TouchDown(3, {4.0f, 1.0f});
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{3, {4.0f, 1.0f}, {3.0f, 0.0f}, TouchPhase::Moved}}));
    EXPECT_FALSE(input.GetPointerDown());
}

// A cancel carries no position, so the touch ends where it last was with no delta. For the pointer
// it counts as a normal release, which keeps a button from staying held after the system takes the
// touch away.
TEST(InputTouchTest, CancelledTouchIsReportedOnceAndReleasesThePointer) {
    Input input;
    input.BeginFrame();
    input.TouchDown(1, {10.0f, 10.0f});
    input.BeginFrame();
    input.TouchCancel(1);
    EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, {10.0f, 10.0f}, {0.0f, 0.0f}, TouchPhase::Canceled}}));
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTouchTest, OnlyTheFirstFingerDrivesThePointer) {
    Input input;
    input.BeginFrame();
    input.TouchDown(5, {100.0f, 100.0f});
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.PointerPosition(), Vec2(100.0f, 100.0f));

    input.BeginFrame();
    input.TouchDown(6, {300.0f, 300.0f});
    input.TouchMove(6, {310.0f, 300.0f});
    input.TouchMove(5, {120.0f, 100.0f});
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_EQ(input.PointerPosition(), Vec2(120.0f, 100.0f));

    input.BeginFrame();
    input.TouchUp(6, {310.0f, 300.0f});
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointer());

    // The second finger does not take over when the first lifts, nor does one placed while it is still down.
    input.BeginFrame();
    // The order of these two calls matters. Finger 7 lands while 5 is still down and so does not
    // become the first finger; had 5 lifted before it, the screen would have been clear and 7
    // would have taken the pointer.
    input.TouchDown(7, {400.0f, 400.0f});
    input.TouchUp(5, {125.0f, 100.0f});
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_EQ(input.PointerPosition(), Vec2(125.0f, 100.0f));
    input.BeginFrame();
    // Finger 7 is now alone on the screen, yet its move and its lift leave the pointer at (125,
    // 100) and give no edges.
    input.TouchMove(7, {410.0f, 400.0f});
    input.TouchUp(7, {410.0f, 400.0f});
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_EQ(input.PointerPosition(), Vec2(125.0f, 100.0f));

    // With the screen clear again, the next finger is the first one.
    input.BeginFrame();
    input.TouchDown(8, {50.0f, 60.0f});
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.PointerPosition(), Vec2(50.0f, 60.0f));
}

// Turning multi-touch off limits what is reported, not what is tracked. Finger 2 is still followed
// in the background, which is why it can appear once the setting is switched back on.
TEST(InputTouchTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
    Input input;
    EXPECT_TRUE(input.MultiTouchEnabled());
    input.SetMultiTouchEnabled(false);
    input.BeginFrame();
    input.TouchDown(1, {10.0f, 10.0f});
    input.TouchDown(2, {20.0f, 20.0f});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    // The limit is the reported count, so the second finger is out of range even though it is
    // down.
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);

    // The first lifts: it is reported ending, and the finger still down does not replace it.
    input.BeginFrame();
    input.TouchUp(1, {10.0f, 10.0f});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Switched back on, the other finger shows where it is.
    input.SetMultiTouchEnabled(true);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
}

// Valid indexes run from 0 to TouchCount() - 1, with negative ones refused too. A touch can be
// read as soon as TouchDown returns, in the same frame.
TEST(InputTouchTest, GetTouchOutsideTheReportedRangeThrows) {
    Input input;
    input.BeginFrame();
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
    input.TouchDown(1, {0.0f, 0.0f});
    EXPECT_NO_THROW(input.GetTouch(0));
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

} // namespace
} // namespace holdout

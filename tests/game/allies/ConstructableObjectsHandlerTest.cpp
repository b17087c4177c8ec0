/*
 * Tests the component that looks after a group of defences: which children it lists, when it
 * reports the fence line as fallen, how it picks a defence by type and built state, and how it
 * numbers them. Each test adds its children under an inactive parent, adds the handler, and only
 * then activates the parent, so the handler wakes with its children in place. Health is built up
 * after waking where a test needs it, so the answers have to follow the defences' current state
 * and not the state at wake-up.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "tests/game/allies/DefenceTestSupport.h"

namespace holdout {
namespace {

using defencetest::BuiltDefence;

// Ten points are enough for this look, so a fence at 29 points counts as constructed and yet lies
// under the thirty percent that the fence line asks for.
const std::vector<float> OneLook{0.1f};

// A handler with its defences as children, built the way a scene file lists them.
class HandlerFixture : public defencetest::DefenceFixture {
protected:
    // The parent is switched off before any child is made, so a child that activates itself still
    // waits for the parent.
    HandlerFixture() { line.SetActive(false); }

    BuiltDefence Child(ConstructableObjectType type, Vec3 position = Vec3(0.0f)) {
        BuiltDefence built = Defence(OneLook, 100.0f, type, position, &line.GetTransform());
        children.push_back(built);
        return built;
    }
    // Call it after the children have been added. The handler is attached while the parent is
    // still inactive, so its waking and the children's happen in the same activation.
    ConstructableObjectsHandler& Wake() {
        auto& handler = line.AddComponent<ConstructableObjectsHandler>();
        line.SetActive(true);
        Frames(1);
        return handler;
    }

    GameObject& line = scene.CreateGameObject("Defences");
    std::vector<BuiltDefence> children;
};

// One make-up of the line. The fences left after the broken and unbuilt ones are built to 30
// points.
struct LineCase {
    const char* name;
    int fences;
    int brokenFences; // built to 29 %, just under the line
    int unbuiltFences;
    int towers; // towers at 0 never count
    bool standing;
};

class FenceLineTest : public HandlerFixture, public ::testing::WithParamInterface<LineCase> {};

// The number of weak fences needed grows with the line: one brings down a line of thirteen but not
// of fourteen, and twenty fences withstand two but not three. An unbuilt fence counts like a
// broken one, towers count on neither side, and a line without fences stands.
TEST_P(FenceLineTest, TheLineFallsOnceEnoughFencesAreUnderThirtyPercent) {
    const LineCase& c = GetParam();
    for (int i = 0; i < c.towers; ++i) {
        Child(ConstructableObjectType::Tower);
    }
    std::vector<ConstructableObject*> fences;
    for (int i = 0; i < c.fences; ++i) {
        fences.push_back(Child(ConstructableObjectType::Fence).object);
    }
    ConstructableObjectsHandler& handler = Wake();
    // The broken ones last, so the walk has to reach them.
    for (int i = 0; i < c.fences; ++i) {
        // With 20 fences, 2 broken and 1 unbuilt, indices 19 and 18 get 29 points, index 17
        // matches neither branch and stays at 0, and indices 0 to 16 get 30.
        const int fromEnd = c.fences - 1 - i;
        if (fromEnd < c.brokenFences) {
            Build(*fences[static_cast<size_t>(i)], 29);
        } else if (fromEnd >= c.brokenFences + c.unbuiltFences) {
            Build(*fences[static_cast<size_t>(i)], 30); // exactly 30 % is not broken
        }
    }
    EXPECT_EQ(handler.IsFenceConstructed(), c.standing);
    EXPECT_EQ(handler.FenceConstructed(), c.standing);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FenceLineTest,
    ::testing::Values(LineCase{"NoFencesAtAll", 0, 0, 0, 3, true}, LineCase{"TenAllAtThirtyPercent", 10, 0, 0, 0, true},
                      LineCase{"TenOneBroken", 10, 1, 0, 0, false}, LineCase{"TenOneUnbuilt", 10, 0, 1, 0, false},
                      LineCase{"ThreeOneBroken", 3, 1, 0, 0, false}, LineCase{"ThirteenOneBroken", 13, 1, 0, 0, false},
                      LineCase{"FourteenOneBroken", 14, 1, 0, 0, true}, LineCase{"TwentyTwoBroken", 20, 2, 0, 0, true},
                      LineCase{"TwentyTwoBrokenOneUnbuilt", 20, 2, 1, 0, false},
                      LineCase{"TwentyThreeBrokenBesideTowers", 20, 3, 0, 5, false}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return p.param.name; });

using ConstructableObjectsHandlerTest = HandlerFixture;

TEST_F(ConstructableObjectsHandlerTest, ListsTheDirectChildrenInChildOrder) {
    BuiltDefence a = Child(ConstructableObjectType::Fence);
    BuiltDefence b = Child(ConstructableObjectType::Tower);
    // The lamp has no ConstructableObject and the fence in the group sits one level too deep, so
    // neither may appear in the list.
    GameObject& decoration = scene.CreateGameObject("Lamp", &line.GetTransform());
    GameObject& grandchildHolder = scene.CreateGameObject("Group", &line.GetTransform());
    Defence(OneLook, 100.0f, ConstructableObjectType::Fence, Vec3(0.0f), &grandchildHolder.GetTransform());
    static_cast<void>(decoration);
    ConstructableObjectsHandler& handler = Wake();
    const auto& list = handler.ReturnConstructableObjects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Get(), a.object);
    EXPECT_EQ(list[1].Get(), b.object);
}

// From the origin west and east are both 10 away, so the earlier child wins; from x = 2 they are
// 12 and 8 away, so east does. The unbuilt fence and the tower stand nearer than either, which
// shows that type and built state are filtered before distance decides.
TEST_F(ConstructableObjectsHandlerTest, NearestWithinAHundredUnitsEqualDistancesGoToTheFirstListed) {
    BuiltDefence farBuilt = Child(ConstructableObjectType::Fence, Vec3(0.0f, 0.0f, 150.0f));
    BuiltDefence westBuilt = Child(ConstructableObjectType::Fence, Vec3(-10.0f, 0.0f, 0.0f));
    BuiltDefence eastBuilt = Child(ConstructableObjectType::Fence, Vec3(10.0f, 0.0f, 0.0f));
    BuiltDefence nearUnbuilt = Child(ConstructableObjectType::Fence, Vec3(1.0f, 0.0f, 0.0f));
    BuiltDefence nearTower = Child(ConstructableObjectType::Tower, Vec3(0.0f, 0.0f, 1.0f));
    ConstructableObjectsHandler& handler = Wake();
    for (BuiltDefence* d : {&farBuilt, &westBuilt, &eastBuilt, &nearTower}) {
        Build(*d->object, 100);
    }
    using T = ConstructableObjectType;
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Fence, true, Vec3(0.0f)), westBuilt.object);
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Fence, true, Vec3(2.0f, 0.0f, 0.0f)), eastBuilt.object);
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Fence, false, Vec3(0.0f)), nearUnbuilt.object);
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Tower, true, Vec3(0.0f)), nearTower.object);
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Tower, false, Vec3(0.0f)), nullptr);
    // 100 units is already out of reach; just inside it is found.
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Fence, true, Vec3(0.0f, 0.0f, 250.0f)), nullptr);
    EXPECT_EQ(handler.ReturnObjectByTypeAndDistance(T::Fence, true, Vec3(0.0f, 0.0f, 249.9f)), farBuilt.object);
}

// Two fences match, so an even pick gives each about 200 of 400 draws. The limit of 120 is far
// enough below that for chance not to fail the test, while a pick that favours one fence heavily
// still does.
TEST_F(ConstructableObjectsHandlerTest, RandomPickCoversEveryMatchAndNothingElse) {
    BuiltDefence a = Child(ConstructableObjectType::Fence);
    BuiltDefence b = Child(ConstructableObjectType::Fence);
    BuiltDefence c = Child(ConstructableObjectType::Fence);
    Child(ConstructableObjectType::Tower);
    ConstructableObjectsHandler& handler = Wake();
    Build(*a.object, 100);
    Build(*c.object, 100);
    std::map<ConstructableObject*, int> picks;
    for (int i = 0; i < 400; ++i) {
        ++picks[handler.ReturnObjectByType(ConstructableObjectType::Fence, true)];
    }
    // A null or wrong pick would have added a third key. The size is checked before the lookups
    // below, because operator[] inserts missing keys.
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[a.object], 120);
    EXPECT_GT(picks[c.object], 120);
    EXPECT_EQ(handler.ReturnObjectByType(ConstructableObjectType::Fence, false), b.object);
    EXPECT_EQ(handler.ReturnObjectByType(ConstructableObjectType::Tower, true), nullptr);
}

TEST_F(ConstructableObjectsHandlerTest, CanNumberCopiesOfOneTemplateInListOrder) {
    BuiltDefence a = Child(ConstructableObjectType::Fence);
    BuiltDefence b = Child(ConstructableObjectType::Tower);
    BuiltDefence c = Child(ConstructableObjectType::Fence);
    // Wake is not used here because the first number has to be set between adding the handler and
    // activating it. No frame is stepped either, so the numbers must be given during activation.
    auto& handler = line.AddComponent<ConstructableObjectsHandler>();
    handler.SetNumberObjectsFrom(100);
    line.SetActive(true);
    EXPECT_EQ(a.object->ObjIndex(), 100);
    EXPECT_EQ(b.object->ObjIndex(), 101);
    EXPECT_EQ(c.object->ObjIndex(), 102);
}

} // namespace
} // namespace holdout

/*
 * Checks the hero's backpack from several sides: the spending pace, the looks that show how full
 * it is, the counts on the HUD, the ring of reward resources and the emptying of the pickup pools.
 * Most tests start an EconomyStage with a hero configured through JSON, change the counts or fire
 * a signal on the stage, and then read scene objects to see the result. Where an effect takes
 * time, the test runs frames or seconds before it looks; where it doesn't, the missing wait is
 * part of what is checked.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/base/signals/FlowSignals.h"
#include "game/economy/PooledPickup.h"
#include "game/economy/ResourceView.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace holdout::economytest {
namespace {

TEST(ResourcesControllerInterval, FollowsTheBestEverCount) {
    struct Case {
        int max;
        float interval;
    };
    // From 2 to 25 the rows fit 1 / max: 2 gives 0.5, 10 gives 0.1 and 25 gives 0.04. Counts of 0
    // and 1 share 0.075, and 26 already has the 0.02 that 100 has.
    const Case cases[] = {{0, 0.075f}, {1, 0.075f}, {2, 0.5f}, {10, 0.1f}, {25, 0.04f}, {26, 0.02f}, {100, 0.02f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ResourcesController::SpendInterval(c.max), c.interval) << "best-ever " << c.max;
    }
}

// Looks at thresholds 0, 20 and 50, children of the hero.
std::string HeroWithLooks() {
    // Each _backpack value is the id of one of the children listed below, so the two lists have to
    // be changed together.
    return Hero("[0, 0, 0]", R"({"_backpackDatas": [
            {"_backpack": "lookSmall", "_minResourceCount": 0},
            {"_backpack": "lookMedium", "_minResourceCount": 20},
            {"_backpack": "lookLarge", "_minResourceCount": 50}]})",
                "",
                R"([{"id": "lookSmall", "name": "Small"}, {"id": "lookMedium", "name": "Medium"},
                    {"id": "lookLarge", "name": "Large"}])");
}

TEST(ResourcesControllerLooks, ShowsTheHighestReachedLookScaledByTheUnitsAboveIt) {
    EconomyStage s(HeroWithLooks());
    struct Case {
        int count;
        int shown; // index of the look, -1 for none
        float scale;
    };
    // The scale is 1 plus a hundredth for each unit above the look's threshold: 35 is 15 above 20,
    // giving 1.15. 400 is 350 above 50 and would give 4.5, but the scale stops at 2. Going from 35
    // down to 0 also makes the look step back to a smaller one.
    const Case cases[] = {{35, 1, 1.15f}, {0, 0, 1.0f}, {19, 0, 1.19f}, {20, 1, 1.0f}, {50, 2, 1.0f}, {400, 2, 2.0f}};
    const char* names[] = {"Hero/Small", "Hero/Medium", "Hero/Large"};
    for (const Case& c : cases) {
        // Cleared first so that adding c.count leaves exactly that many, whatever the row before
        // left behind.
        s.Backpack().SetResourceCount(0);
        s.Backpack().AddResource(c.count);
        for (int i = 0; i < 3; ++i) {
            GameObject* look = s.stage.GetScene().Find(names[i]);
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->ActiveSelf(), i == c.shown) << c.count << " resources, look " << i;
            if (i == c.shown) {
                EXPECT_NEAR(look->GetTransform().LocalScale().x, c.scale, 1e-5f) << c.count;
                EXPECT_NEAR(look->GetTransform().LocalScale().y, c.scale, 1e-5f) << c.count;
            }
        }
    }
}

TEST(ResourcesControllerLooks, NoLookBelowTheFirstThreshold) {
    EconomyStage s(Hero("[0, 0, 0]", R"({"_backpackDatas": [{"_backpack": "look", "_minResourceCount": 5}]})", "",
                        R"([{"id": "look", "name": "Look"}])"));
    EXPECT_FALSE(s.stage.GetScene().Find("Hero/Look")->ActiveSelf()) << "refreshed at start for 0";
    s.Backpack().AddResource(5);
    EXPECT_TRUE(s.stage.GetScene().Find("Hero/Look")->ActiveSelf());
    // Takes the count from 5 to 4, just under the threshold, so the look has to go away again.
    s.Backpack().RemoveResourceCount(1);
    EXPECT_FALSE(s.stage.GetScene().Find("Hero/Look")->ActiveSelf());
}

// Both labels start as "-", so reading "0" later proves that the view wrote it.
std::string Hud() {
    return R"({"id": "hud", "name": "Hud", "components": [{"type": "ResourceView",
        "fields": {"_resourceText": "resourceLabel", "_jetonText": "jetonLabel"}}], "children": [
        {"id": "resourceLabel", "name": "Resources", "components": [{"type": "Text", "fields": {"text": "-"}}]},
        {"id": "jetonLabel", "name": "Jetons", "components": [{"type": "Text", "fields": {"text": "-"}}]}]})";
}

TEST(ResourcesControllerView, TheHudShowsTheCountsAfterStartAndOnEveryChange) {
    EconomyStage s(Hero() + ", " + Hud());
    s.Frames(2);
    Text& resources = s.stage.Get<Text>("Hud/Resources");
    Text& jetons = s.stage.Get<Text>("Hud/Jetons");
    EXPECT_EQ(resources.GetText(), "0") << "sent one frame after the start pass";
    EXPECT_EQ(jetons.GetText(), "0");
    s.Backpack().AddResource(3);
    s.Backpack().AddJeton();
    EXPECT_EQ(resources.GetText(), "3");
    EXPECT_EQ(jetons.GetText(), "1");
    s.Backpack().RemoveResourceCount(2);
    EXPECT_EQ(resources.GetText(), "1");
}

TEST(ResourcesControllerView, AResumedStageShowsTheSavedCountsAtOnceWithoutRaisingThePace) {
    EconomyStage s(Hero() + ", " + Hud());
    s.Frames(2);
    // No frame runs between this signal and the checks, so the labels have to change while it is
    // being fired.
    s.stage.Fire(LoadLastResourceCount{.ResourceCount = 40, .JetonsCount = 7});
    EXPECT_EQ(s.stage.Get<Text>("Hud/Jetons").GetText(), "7");
    EXPECT_EQ(s.stage.Get<Text>("Hud/Resources").GetText(), "40");
    EXPECT_EQ(s.Backpack().ResourceCount(), 40);
    EXPECT_EQ(s.Backpack().JetonsCount(), 7);
    EXPECT_EQ(s.Backpack().MaxResourceCount(), 0) << "only pickups raise the best-ever count";
}

TEST(ResourcesControllerRing, DropsTheRewardAroundTheHeroAtEvenAngles) {
    // Off the origin on all three axes, so a ring placed round the world origin or at height 0
    // would fail.
    EconomyStage s(Hero("[3, 0.5, -2]"));
    s.stage.Fire(InstantiateRewardAfterInter{.count = 10});
    s.Seconds(0.5f);
    const std::vector<Resource*> ring = s.ActiveResources();
    ASSERT_EQ(ring.size(), 10u);
    const Vec3 centre(3.0f, 0.5f, -2.0f);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // Resource i is expected at i * 36 degrees, which relies on the hierarchy order being the
        // drop order. For i = 1 the offset is about (1.456, 0, 1.058), so it lies near (4.456,
        // 0.5, -0.942).
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 10.0f;
        const Vec3 expected = centre + 1.8f * Vec3(std::cos(angle), 0.0f, std::sin(angle));
        const Vec3 at = ring[i]->GetTransform().Position();
        EXPECT_NEAR(glm::length(at - expected), 0.0f, 1e-4f) << "resource " << i << " is 36 degrees on";
        EXPECT_NEAR(glm::length(at - centre), 1.8f, 1e-4f);
        EXPECT_FALSE(ring[i]->Catched()) << "they lie there to be picked up";
    }
}

TEST(ResourcesControllerRing, WaitsWhilePaused) {
    EconomyStage s(Hero());
    s.stage.Fire(Pause{.value = true});
    s.stage.Fire(InstantiateRewardAfterInter{.count = 4});
    s.Seconds(1.0f);
    EXPECT_TRUE(s.ActiveResources().empty());
    // The reward isn't asked for again: the request made during the pause has to be kept until it
    // lifts.
    s.stage.Fire(Pause{.value = false});
    s.Seconds(0.5f);
    EXPECT_EQ(s.ActiveResources().size(), 4u);
}

TEST(ResourcesControllerLife, DestroyingTheHeroEmptiesThePickupPools) {
    EconomyStage s(Hero());
    Resource* resource = s.Controller().ReturnResource();
    ASSERT_NE(resource, nullptr);
    resource->ReturnToPool();
    // The template is the pool's key. It is fetched now, while the pickup still exists, to count
    // the same pool after the hero is gone.
    const auto* prefab = resource->GetGameObject().GetComponent<PooledPickup>()->Template();
    ASSERT_EQ(PickupPoolsOf(s.stage.GetEngine()).Count(prefab), 1u);
    s.stage.GetScene().Destroy(s.Backpack().GetGameObject());
    // Gives the destruction a frame to take effect before the pool is counted.
    s.Frames(1);
    EXPECT_EQ(PickupPoolsOf(s.stage.GetEngine()).Count(prefab), 0u);
}

} // namespace
} // namespace holdout::economytest

/*
 * Tests the query that collects the colliders near a vertical column rising from a point. A
 * randomized test compares it with a plain scan of the scene's components: RandomScene builds a
 * scene and keeps changing it, a physics step lets the world take in the changes, and ExpectAgrees
 * puts random points, radii and masks to both. The other tests use small hand-made scenes for
 * shape accuracy, enabling, movement, result order, hit limits and layers. A moved transform needs
 * a step or a sync before the world answers with it, and a changed layer needs a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace holdout {
namespace {

using testing::PhysicsFixture;

// Keeps the order of the hits, so comparing two name lists also checks ordering, and a failure
// prints readable names instead of pointers.
std::vector<std::string> Names(const std::vector<Collider*>& hits) {
    std::vector<std::string> names;
    for (const Collider* c : hits) {
        names.push_back(c->GetGameObject().Name());
    }
    return names;
}

// What the query must return, worked out from the components alone: every collider that is active and
// enabled, on a layer of the mask, within the radius of the column, oldest first. Colliders within a
// hair of the edge are left out of the comparison (`unsure`), as float rounding may place them either
// side.
std::vector<Collider*> BruteForce(Scene& scene, const Vec3& point, float radius, int mask,
                                  std::vector<Collider*>& unsure) {
    std::vector<Collider*> hits;
    for (Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || (LayerBit(c->GetGameObject().Layer()) & mask) == 0) {
            continue;
        }
        // The distance is to a ray going up from the point, not to an endless line, so the height
        // of the point matters: a collider wholly below it counts only if the radius reaches it.
        const float d = c->ShapeInWorld().DistanceToUpwardRay(point);
        if (std::abs(d - radius) < 1e-3f) {
            unsure.push_back(c);
        } else if (d <= radius) {
            hits.push_back(c);
        }
    }
    // Instance ids grow with creation, so this sort gives the oldest-first order without relying
    // on the order in which the scene lists its colliders.
    std::sort(hits.begin(), hits.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return hits;
}

// One generator feeds the building, the shuffling and the queries, so adding or removing a single
// draw changes everything that comes after it for that seed. It holds the fixture by reference,
// and the fixture has to outlive it.
class RandomScene {
public:
    explicit RandomScene(PhysicsFixture& f, std::uint32_t seed) : _f(f), _rng(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    // Gives 0 to n - 1. The count must be above zero, since the remainder by zero is undefined.
    int Below(int n) { return static_cast<int>(_rng() % static_cast<std::uint32_t>(n)); }

    Vec3 Somewhere() {
        // Mostly within the grid, a few far outside it, where everything shares the border cells.
        const float reach = Below(10) == 0 ? 400.0f : 40.0f;
        return {Uniform(-reach, reach), Uniform(-5.0f, 8.0f), Uniform(-reach, reach)};
    }

    void AddShape(GameObject& go) {
        switch (Below(3)) {
        case 0: {
            auto& box = go.AddComponent<BoxCollider>();
            box.SetSize(Vec3(Uniform(0.1f, 4.0f), Uniform(0.1f, 4.0f), Uniform(0.1f, 4.0f)));
            box.SetCenter(Vec3(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)));
            break;
        }
        case 1: {
            auto& sphere = go.AddComponent<SphereCollider>();
            sphere.SetRadius(Uniform(0.1f, 2.0f));
            break;
        }
        default: {
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(Uniform(0.1f, 1.0f));
            // The height can come out below twice the radius, such as 0.2 with a radius of 1, so
            // capsules with hardly any straight part are covered too.
            capsule.SetHeight(Uniform(0.2f, 5.0f));
            capsule.SetDirection(static_cast<CapsuleDirection>(Below(3)));
            break;
        }
        }
        // An object gets one shape from this class, so this lookup finds the collider just added.
        // About a quarter become triggers, which the scan in BruteForce counts like solid ones.
        go.GetComponent<Collider>()->SetIsTrigger(Below(4) == 0);
    }

    void Build(int count) {
        // A wide floor, which the grid keeps off its cells.
        GameObject& floor = _f.Object("Floor", Vec3(0.0f, -6.0f, 0.0f));
        // The top lies at -5.5: a query from height 0 with radius 5 misses the floor, while a
        // lower point or a wider radius takes it in. The floor is not added to the objects list,
        // so Shuffle leaves it alone.
        floor.AddComponent<BoxCollider>().SetSize(Vec3(300.0f, 1.0f, 300.0f));
        for (int i = 0; i < count; ++i) {
            GameObject& go = _f.Object(fmt::format("C{}", i), Somewhere());
            go.SetLayer(Below(4));
            go.GetTransform().SetEulerAngles(Vec3(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)));
            if (Below(5) == 0) {
                go.GetTransform().SetLocalScale(Vec3(Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f)));
            }
            AddShape(go);
            if (Below(3) == 0) {
                // Carried by a kinematic body; sometimes on a child object of it.
                _f.Body(go, true);
                if (Below(2) == 0) {
                    GameObject& child =
                        _f.Object(fmt::format("C{}child", i), go.GetTransform().Position() + Vec3(1.0f, 0.5f, 0.0f),
                                  &go.GetTransform());
                    AddShape(child);
                }
            }
            // Only the parent is listed; a child collider changes through it, by being carried,
            // deactivated or destroyed along with it.
            objects.emplace_back(&go);
        }
    }

    // Moves, turns off and on, deactivates and destroys a few of the objects.
    void Shuffle() {
        for (int k = 0; k < 8; ++k) {
            GameObject* picked = objects[static_cast<size_t>(Below(static_cast<int>(objects.size())))].Get();
            // Entries stay in the list after their object is destroyed. A null reference means it
            // is already gone, and the request flag catches one picked again in the same round, so
            // a round may make fewer than eight changes.
            if (picked == nullptr || picked->IsDestroyRequested()) {
                continue;
            }
            GameObject& go = *picked;
            switch (Below(5)) {
            case 0:
            case 1:
                go.GetTransform().SetPosition(Somewhere());
                go.GetTransform().SetEulerAngles(Vec3(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)));
                break;
            case 2: {
                Collider* c = go.GetComponent<Collider>();
                // Flips the state, so a later pick of the same object can switch its collider back
                // on and test its return to the world.
                c->SetEnabled(!c->Enabled());
                break;
            }
            case 3:
                go.SetActive(!go.ActiveSelf());
                break;
            default:
                // One pick in fifteen destroys. Over six rounds of eight picks that is about three
                // objects, so the scene stays well filled to the end.
                if (Below(3) == 0) {
                    go.GetScene().Destroy(go);
                } else {
                    go.SetLayer(Below(4));
                }
                break;
            }
        }
    }

    std::vector<Ref<GameObject>> objects;

private:
    PhysicsFixture& _f;
    std::mt19937 _rng;
};

void ExpectAgrees(PhysicsFixture& f, RandomScene& random, int queries, const std::string& where) {
    // The same vector serves all the queries, so hits left over from an earlier one would show up
    // as a mismatch.
    std::vector<Collider*> hits;
    for (int q = 0; q < queries; ++q) {
        const Vec3 point = random.Below(8) == 0
                               ? random.Somewhere()
                               : Vec3(random.Uniform(-40, 40), random.Uniform(-6, 6), random.Uniform(-40, 40));
        const float radius = random.Below(10) == 0 ? random.Uniform(10.0f, 60.0f) : random.Uniform(0.0f, 5.0f);
        // Objects are placed on layers 0 to 3, so a third of the queries use a small random mask,
        // which may also be empty and then has to find nothing.
        const int mask = random.Below(3) == 0 ? static_cast<int>(random.Below(16)) : AllLayers;
        std::vector<Collider*> unsure;
        const auto expected = BruteForce(*f.scene, point, radius, mask, unsure);
        // A limit of -1 returns all hits; a cut-off list could not be compared with the full scan.
        f.world.OverlapVerticalCylinder(point, radius, hits, -1, mask);
        // BruteForce has already kept the borderline colliders out of the expected list, so they
        // have to leave the query's answer as well. Erasing keeps the order of the rest.
        std::erase_if(hits, [&](Collider* c) { return std::find(unsure.begin(), unsure.end(), c) != unsure.end(); });
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // round.
        ASSERT_EQ(Names(hits), Names(expected)) << where << ", query " << q << " at (" << point.x << ", " << point.y
                                                << ", " << point.z << ") radius " << radius << " mask " << mask;
    }
}

TEST(AreaQueryTest, AgreesWithABruteForceScanOverRandomScenesAsTheyChange) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // A fresh fixture for each seed keeps one scene's colliders out of the next.
        PhysicsFixture f;
        RandomScene random(f, seed);
        random.Build(120);
        f.Step();
        ExpectAgrees(f, random, 150, fmt::format("seed {} as built", seed));
        for (int round = 0; round < 6; ++round) {
            random.Shuffle();
            f.Step(); // moves are read at the tick; switches and destroys take effect by the frame's end
            ExpectAgrees(f, random, 60, fmt::format("seed {} round {}", seed, round));
        }
    }
}

TEST(AreaQueryTest, FindsEachShapeKindByItsExactShapeNotItsBox) {
    PhysicsFixture f;
    GameObject& fence = f.Object("Fence", Vec3(0.0f, 0.5f, 0.0f));
    fence.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 1.0f, 0.2f));
    fence.GetTransform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    f.Step(); // the turn is read at the tick
    const Vec3 along = fence.GetTransform().Right();
    const Vec3 across = fence.GetTransform().Forward();
    // Inside the turned fence's world box, yet a unit away from the fence itself.
    const Vec3 aside = across * 1.1f;
    ASSERT_TRUE(fence.GetComponent<BoxCollider>()->Bounds().Contains(aside + Vec3(0.0f, 0.5f, 0.0f)));
    // The point is 1.1 from the fence's middle plane and the fence is 0.1 thick on that side,
    // which leaves a gap of 1.0: a radius of 0.9 misses and 1.05 reaches.
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(aside, 0.9f).empty());
    EXPECT_EQ(f.world.OverlapVerticalCylinder(aside, 1.05f).size(), 1u);
    // The fence reaches 2.0 along its length. At 1.9 the point is beside it with a gap of 0.1,
    // within the radius of 0.15; at 2.3 the gap to the end is 0.3, beyond the radius of 0.2.
    EXPECT_EQ(f.world.OverlapVerticalCylinder(along * 1.9f + across * 0.2f, 0.15f).size(), 1u) << "near its end";
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(along * 2.3f, 0.2f).empty()) << "past its end";
}

TEST(AreaQueryTest, DisabledAndInactiveCollidersAreLeftOutAndMovedOnesFoundWhereTheyAre) {
    PhysicsFixture f;
    GameObject& a = f.Object("A");
    auto& sphereA = f.Sphere(a, 0.5f);
    GameObject& b = f.Object("B", Vec3(0.5f, 3.0f, 0.0f));
    f.Sphere(b, 0.5f, true);
    GameObject& c = f.Object("C", Vec3(-0.5f, 0.0f, 0.5f));
    f.Sphere(c, 0.5f);
    f.Body(c, true);
    using Names_ = std::vector<std::string>;
    // No step has run yet, so new colliders have to be findable as soon as they are added. B is
    // three units up and a trigger, and still counts.
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f)), (Names_{"A", "B", "C"}));

    // Switching off is checked without a step in between, unlike the moves further down.
    sphereA.SetEnabled(false);
    b.SetActive(false);
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f)), (Names_{"C"})) << "at once";

    c.GetTransform().SetPosition(Vec3(20.0f, 0.0f, 0.0f));
    f.Step();
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f).empty());
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(20.0f, -1.0f, 0.0f), 1.0f)), (Names_{"C"}));
    c.GetTransform().SetPosition(Vec3(-20.0f, 0.0f, 0.0f));
    f.world.SyncTransforms();
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(-20.0f, 0.0f, 0.0f), 1.0f)), (Names_{"C"}))
        << "a sync shows code's moves before the next tick";

    sphereA.SetEnabled(true);
    b.SetActive(true);
    // C is still at x = -20, so only the two re-enabled colliders come back, A again ahead of B.
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f)), (Names_{"A", "B"}));
}

TEST(AreaQueryTest, DynamicBodiesAreFoundWhereTheStepLeftThem) {
    PhysicsFixture f;
    GameObject& ball = f.Object("Ball", Vec3(0.0f, 10.0f, 0.0f));
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball, false, false);
    body.SetVelocity(Vec3(50.0f, 0.0f, 0.0f));
    f.Step(10); // ten units along x
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f).empty());
    // The ball's radius of 0.5 and the query's 0.1 allow the ball to be up to 0.6 off the expected
    // place.
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(10.0f, 0.0f, 0.0f), 0.1f).size(), 1u);
}

TEST(AreaQueryTest, OrderIsCreationOrderAndMaxHitsCutsAfterOrdering) {
    PhysicsFixture f;
    std::vector<Collider*> made;
    for (int i = 0; i < 6; ++i) {
        // Created far to near, so distance order and creation order differ.
        GameObject& go = f.Object(fmt::format("N{}", i), Vec3(2.5f - 0.5f * static_cast<float>(i), 0.0f, 0.0f));
        made.push_back(&f.Sphere(go, 0.2f));
    }
    const auto all = f.world.OverlapVerticalCylinder(Vec3(0.0f), 3.0f);
    EXPECT_EQ(all, made);
    made[1]->SetEnabled(false);
    made[1]->SetEnabled(true);
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 3.0f), all) << "re-enabling keeps its place";
    // The two oldest are also the two farthest, at 2.5 and 2.0, so picking the nearest hits would
    // give a different answer.
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 3.0f, 2), (std::vector<Collider*>{made[0], made[1]}));
    // A limit of zero means no hits, in contrast to -1, which means no limit.
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(Vec3(0.0f), 3.0f, 0).empty());
    // Starts with a stale entry that is not among the four expected hits, so appending instead of
    // replacing would be noticed.
    std::vector<Collider*> buffer{made[5]};
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 3.0f, buffer, 4), 4);
    EXPECT_EQ(buffer, (std::vector<Collider*>{made[0], made[1], made[2], made[3]})) << "the buffer is refilled";
}

TEST(AreaQueryTest, LayerMaskSelectsLayersAndTriggersAreIncluded) {
    PhysicsFixture f;
    GameObject& zombie = f.Object("Zombie");
    zombie.SetLayer(9);
    f.Sphere(zombie, 0.5f);
    GameObject& pad = f.Object("Pad");
    pad.SetLayer(3);
    f.Sphere(pad, 1.0f, true);
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f, -1, LayerBit(9))),
              (std::vector<std::string>{"Zombie"}));
    // Nothing is on layer 4: an extra bit in the mask does no harm, and one matching bit is
    // enough.
    EXPECT_EQ(Names(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f, -1, LayerBit(3) | LayerBit(4))),
              (std::vector<std::string>{"Pad"}));
    EXPECT_TRUE(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f, -1, 0).empty());
    // Until the step, Zombie still counts under layer 9, so only Pad answers for layer 3;
    // afterwards both do.
    zombie.SetLayer(3);
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f, -1, LayerBit(3)).size(), 1u)
        << "layers, like places, are read at the tick";
    f.Step();
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 1.0f, -1, LayerBit(3)).size(), 2u);
}

} // namespace
} // namespace holdout

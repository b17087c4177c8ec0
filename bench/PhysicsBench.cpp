/*
 * Times the physics world in two ways: area queries around random points, and whole ticks of a
 * moving crowd. The three query benchmarks each build the same seeded Stage, so the index, a plain
 * scan and Bullet's contact test face equal shapes and points. Only the first of them asks the
 * world itself; the other two work from shapes that Stage copied out after one engine step. The
 * tick benchmark builds its own scene and drives the world directly, the Physics phase before the
 * Contacts phase.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace holdout {
namespace {

constexpr float Tick = 0.02f;
constexpr float StageHalf = 30.0f; // a 60 x 60 stage

// A stage's worth of colliders: zombies (capsules on kinematic bodies), fences and towers (turned
// boxes), pickups (spheres), and a ground box under everything.
struct Stage {
    explicit Stage(int colliders) {
        world = &engine.AddSystem(std::make_unique<PhysicsWorld>(), {FramePhase::Physics, FramePhase::Contacts});
        Scene& scene = engine.LoadEmptyScene();
        // The fixed seed gives each benchmark in a build the same layout and strike points, so
        // their times can be compared. Drawing an extra number anywhere below shifts everything
        // placed after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-StageHalf, StageHalf);
        std::uniform_real_distribution<float> turn(0.0f, 360.0f);
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(2.0f * StageHalf, 1.0f, 2.0f * StageHalf));
        // Starts at 1 because the ground is already one of the colliders. For 500 that leaves 499
        // things: 124 boxes, 125 spheres and 250 capsules.
        for (int i = 1; i < colliders; ++i) {
            GameObject& go = scene.CreateGameObject("Thing");
            go.GetTransform().SetPosition(Vec3(across(rng), 0.0f, across(rng)));
            go.GetTransform().SetEulerAngles(Vec3(0.0f, turn(rng), 0.0f));
            switch (i % 4) {
            case 0: {
                auto& box = go.AddComponent<BoxCollider>();
                box.SetSize(Vec3(3.0f, 1.5f, 0.3f));
                // Half the height of 1.5, so the box stands on the object's origin at ground
                // level; the capsule below is raised by half of its 1.8 for the same reason.
                box.SetCenter(Vec3(0.0f, 0.75f, 0.0f));
                break;
            }
            case 1:
                go.AddComponent<SphereCollider>().SetRadius(0.25f);
                break;
            default: {
                go.AddComponent<RigidBody>().SetKinematic(true);
                auto& capsule = go.AddComponent<CapsuleCollider>();
                capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
                capsule.SetRadius(0.4f);
                capsule.SetHeight(1.8f);
                break;
            }
            }
        }
        // The shapes are copied after this step. No body here is dynamic and no code moves one
        // later, so the copies go on matching the world.
        engine.Step(Tick);
        for (Collider* c : scene.FindObjectsOfType<Collider>()) {
            shapes.push_back(c->ShapeInWorld());
            layers.push_back(c->GetGameObject().Layer());
        }
        // Where strikes land: random points over the stage, cycled through.
        for (int i = 0; i < 1024; ++i) {
            // The count must stay a power of two: the benchmarks wrap their index with & 1023, so
            // query 1024 reads point 0 again.
            points.emplace_back(across(rng), 0.0f, across(rng));
        }
    }

    Engine engine;
    // Owned by the engine, which took the unique_ptr, so it is valid only as long as the engine
    // is.
    PhysicsWorld* world = nullptr;
    // Parallel to layers: entry k of both describes the same collider.
    std::vector<WorldShape> shapes;
    std::vector<int> layers;
    std::vector<Vec3> points;
};

// A zombie's strike (reach 1.5) and target search (reach 6) among `colliders` colliders.
void BM_AreaQueryIndexed(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    // Benchmark arguments are integers, so the radius is passed in tenths: 15 means 1.5 and 60
    // means 6.
    const float radius = static_cast<float>(state.range(1)) / 10.0f;
    std::vector<Collider*> hits;
    size_t i = 0;
    long long found = 0;
    for (auto _ : state) {
        found += stage.world->OverlapVerticalCylinder(stage.points[i++ & 1023], radius, hits, 500);
        benchmark::DoNotOptimize(hits.data());
    }
    // The average number of colliders found per query, which shows how much work a radius stands
    // for.
    state.counters["hits/query"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AreaQueryIndexed)->Args({500, 15})->Args({500, 60});

// The same queries by testing every collider's exact shape in turn: what the index saves.
void BM_AreaQueryScan(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    const float radius = static_cast<float>(state.range(1)) / 10.0f;
    std::vector<int> hits;
    size_t i = 0;
    for (auto _ : state) {
        hits.clear();
        const Vec3 point = stage.points[i++ & 1023];
        for (size_t k = 0; k < stage.shapes.size(); ++k) {
            // The cheap layer test comes first and spares the distance computation when it fails.
            // The cost grows with the number of shapes, not with the number of hits.
            if ((LayerBit(stage.layers[k]) & AllLayers) != 0 && stage.shapes[k].DistanceToUpwardRay(point) <= radius) {
                hits.push_back(static_cast<int>(k));
            }
        }
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_AreaQueryScan)->Args({500, 15})->Args({500, 60});

// Bullet's own answer: a collision world holding the same shapes, asked for contacts with a capsule
// standing on the point and rising 100 units, which is the column for any stage.
void BM_AreaQueryBulletContactTest(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    const float radius = static_cast<float>(state.range(1)) / 10.0f;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet keeps raw pointers to shapes and objects, so these vectors own both for as long as
    // the world uses them. Moving a unique_ptr into a vector leaves the pointed-to address
    // unchanged.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const WorldShape& s : stage.shapes) {
        std::unique_ptr<btCollisionShape> shape;
        switch (s.kind) {
        case ShapeKind::Box:
            // Bullet's box also takes half extents, so they pass through unscaled.
            shape = std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            break;
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(s.radius);
            break;
        case ShapeKind::Capsule:
            // Bullet wants the distance between the two cap centres, not the total height, hence
            // twice the half segment without the radius.
            shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment); // upright, as placed
            break;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                              btVector3(s.center.x, s.center.y, s.center.z)));
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }
    world.updateAabbs();
    constexpr float Rise = 100.0f;
    btCapsuleShape column(radius, Rise);
    btCollisionObject probe;
    probe.setCollisionShape(&column);
    struct Collect final : btCollisionWorld::ContactResultCallback {
        std::vector<const btCollisionObject*> hits;
        btScalar addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* /*a*/, int /*partA*/,
                                 int /*indexA*/, const btCollisionObjectWrapper* b, int /*partB*/,
                                 int /*indexB*/) override {
            // Bullet calls this for each contact point, and one pair can give several. Comparing
            // with the last entry folds a run of points on one object into a single hit.
            if (hits.empty() || hits.back() != b->getCollisionObject()) {
                hits.push_back(b->getCollisionObject());
            }
            return 0.0f;
        }
    } collect;
    size_t i = 0;
    for (auto _ : state) {
        const Vec3 p = stage.points[i++ & 1023];
        // Bullet centres a capsule on its origin, so it is lifted by half the rise: for a point at
        // y = 0 the centre is at 50 and the axis runs from 0 to 100. The lower cap still reaches
        // one radius below the point.
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.5f * Rise, p.z)));
        // The same callback serves all the queries, so hits from the previous one must go first.
        collect.hits.clear();
        world.contactTest(&probe, collect);
        benchmark::DoNotOptimize(collect.hits.data());
    }
    // The objects are declared after the world and so are destroyed before it; taking them out
    // here keeps the world's destructor from touching freed objects.
    for (auto& object : objects) {
        world.removeCollisionObject(object.get());
    }
}
BENCHMARK(BM_AreaQueryBulletContactTest)->Args({500, 15})->Args({500, 60});

// One fixed tick of the world with `bodies` dynamic bodies: two in three are zombies walking over the
// ground, each moved by code every tick as the navigation agent moves it (so none of them ever rests),
// the rest pickups that were dropped among them and lie where they fell; and 40 static fences. Code's
// moves, the Bullet step, the write-back and the contact pass; no game code.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    auto& world = engine.AddSystem(std::make_unique<PhysicsWorld>(), {FramePhase::Physics, FramePhase::Contacts});
    Scene& scene = engine.LoadEmptyScene();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-StageHalf, StageHalf);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(2.0f * StageHalf, 1.0f, 2.0f * StageHalf));
    for (int i = 0; i < 40; ++i) {
        GameObject& fence = scene.CreateGameObject("Fence");
        fence.GetTransform().SetPosition(Vec3(across(rng), 0.75f, across(rng)));
        fence.AddComponent<BoxCollider>().SetSize(Vec3(3.0f, 1.5f, 0.3f));
    }
    // The step is a displacement per tick, not a velocity. The transform belongs to the scene.
    struct Walker {
        Transform* transform;
        Vec3 step;
    };
    std::vector<Walker> walkers;
    const int bodies = static_cast<int>(state.range(0));
    for (int i = 0; i < bodies; ++i) {
        GameObject& go = scene.CreateGameObject("Body");
        auto& body = go.AddComponent<RigidBody>();
        // Of 300 bodies, 100 become pickups and 200 walkers. Pickups start between 3 and 9 units
        // up, so they land at different times.
        if (i % 3 == 0) {
            go.GetTransform().SetPosition(Vec3(across(rng), 3.0f + static_cast<float>(i % 7), across(rng)));
            go.AddComponent<SphereCollider>().SetRadius(0.2f);
            // A second sphere, as a trigger, reports overlaps without blocking; the solid one
            // above is what lets the pickup rest on the ground.
            go.AddComponent<SphereCollider>().SetIsTrigger(true);
        } else {
            go.GetTransform().SetPosition(Vec3(across(rng), 0.0f, across(rng)));
            // Keeps the capsule upright when bodies push against it.
            body.SetFreezeRotation(true);
            body.SetMass(70.0f);
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            const float a = heading(rng);
            // A speed of 1.5 units per second times the 0.02 s tick gives a step of 0.03 units in
            // a random direction.
            walkers.push_back({&go.GetTransform(), Vec3(std::cos(a), 0.0f, std::sin(a)) * (1.5f * Tick)});
        }
    }
    const auto tick = [&] {
        for (Walker& w : walkers) {
            Vec3 p = w.transform->Position() + w.step;
            if (std::abs(p.x) > StageHalf - 1.0f || std::abs(p.z) > StageHalf - 1.0f) {
                w.step = -w.step;
            }
            // Puts the walker back at ground height, undoing any rise or fall from the last step.
            // Sideways pushes remain, because the position was read back from the transform.
            p.y = 0.0f;
            w.transform->SetPosition(p);
        }
        // Calling the world rather than Engine::Step leaves the frame loop and other systems out
        // of the time. Contacts follow Physics so that they see this tick's positions.
        world.Step(FramePhase::Physics, Tick);
        world.Step(FramePhase::Contacts, Tick);
    };
    // 200 ticks are 4 s of simulated time, run before timing starts.
    for (int i = 0; i < 200; ++i) {
        tick(); // the drops land and settle
    }
    for (auto _ : state) {
        tick();
    }
    // Read once after the loop, so it describes the state after the last tick and is not an
    // average.
    state.counters["contact pairs"] = static_cast<double>(world.ContactPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace holdout

/*
 * Sets up an engine with a navigation world and a square of ground for each test, and drives it in
 * fixed steps so that results depend on frame counts and not on the clock. Tests add boxes and
 * walkers to the shared scene, then advance it with Frames, Run or RunUntil. The helpers return
 * references to objects the scene holds, which are of no use once the object is destroyed or
 * another scene is loaded.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavigationWorld.h"

namespace holdout::testing {

// A flat 40 x 40 field round the origin with a navigation world, and helpers to put boxes and walkers
// on it. Frames are 1/60 s.
struct NavFixture : ::testing::Test {
    static constexpr float Frame = 1.0f / 60.0f;

    // Members are initialised in the order they are declared, and each of these uses the ones
    // before it: the world and the scene need the engine, and the ground needs the scene. Do not
    // reorder them.
    Engine engine;
    NavigationWorld& world = engine.AddSystem(std::make_unique<NavigationWorld>(), {FramePhase::Navigation});
    Scene& scene = engine.LoadEmptyScene();
    GameObject& ground = Ground(Vec3(0.0f), Vec2(40.0f, 40.0f));

    // The second component of size runs along z, so the default field reaches from -20 to 20 on
    // both axes.
    GameObject& Ground(const Vec3& center, const Vec2& size) {
        GameObject& go = scene.CreateGameObject("Ground");
        go.GetTransform().SetPosition(center);
        go.AddComponent<NavSurface>().SetSize(size);
        return go;
    }

    // A box standing on the ground at (x, z).
    NavObstacle& Box(const Vec3& center, const Vec3& size, bool carve, float yawDegrees = 0.0f) {
        GameObject& go = scene.CreateGameObject(carve ? "Wall" : "Block");
        // The centre is the middle of the box, so one that is 2 high stands on the ground at y =
        // 1.
        go.GetTransform().SetPosition(center);
        go.GetTransform().SetEulerAngles(Vec3(0.0f, yawDegrees, 0.0f));
        auto& obstacle = go.AddComponent<NavObstacle>();
        obstacle.SetSize(size);
        obstacle.SetCarve(carve);
        return obstacle;
    }

    NavAgent& Agent(const Vec3& position, float speed = 3.5f) {
        GameObject& go = scene.CreateGameObject("Walker");
        go.GetTransform().SetPosition(position);
        auto& agent = go.AddComponent<NavAgent>();
        agent.SetMaxSpeed(speed);
        return agent;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame. Otherwise a quotient such as
    // 29.9999 for half a second would lose one.
    void Run(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }

    // Steps until `done` holds (checked after every frame, `each` too); false when `seconds` ran out.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.Step(Frame);
            // Called before the end condition is tested, so the frame that ends the run is
            // observed too. Nothing is checked before the first step.
            if (each) {
                each();
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

    static Vec3 PositionOf(const NavAgent& agent) { return agent.GetTransform().Position(); }
    // Height is ignored, so a base offset or a small step in the ground does not count against
    // arrival.
    static bool Arrived(const NavAgent& agent, const Vec3& at, float tolerance = 0.15f) {
        const Vec3 p = PositionOf(agent);
        return glm::length(Vec2(p.x - at.x, p.z - at.z)) < tolerance;
    }
};

} // namespace holdout::testing

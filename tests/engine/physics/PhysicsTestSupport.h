/*
 * Shared scaffolding for the physics tests: a small engine with a physics world, helpers that
 * build objects, and a behaviour that records contacts as text. A test creates objects through the
 * fixture, steps the engine, then reads transforms, the world or the log. The loggers of one
 * fixture write to the same list, so it keeps the order of events across objects.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace holdout::testing {

// Writes "<own> <event> <other>" for every contact its object hears of, e.g. "Zombie enter Bullet".
class ContactLog : public Behaviour {
public:
    explicit ContactLog(std::vector<std::string>& log) : _log(&log) {}

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("hit", *collision.collider);
        // Copied, because the reference is just the callback's argument and tests read the details
        // after the step.
        collisions.push_back(collision);
    }

    std::vector<Collision> collisions;

private:
    void Note(const char* what, const Collider& other) {
        _log->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    // Borrowed, not owned: the list must outlive this component.
    std::vector<std::string>* _log;
};

// An engine with a physics world and an empty scene, stepped one fixed tick per frame unless told.
struct PhysicsFixture {
    static constexpr float Tick = 0.02f;

    explicit PhysicsFixture(PhysicsSettings settings = {})
        : world(engine.AddSystem(std::make_unique<PhysicsWorld>(std::move(settings)),
                                 {FramePhase::Physics, FramePhase::Contacts})),
          scene(&engine.LoadEmptyScene()) {}

    void Step(int frames = 1, float seconds = Tick) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(seconds);
        }
    }

    // The position is in world space even with a parent, since it is set after parenting. A head
    // placed at z = 5 under a zombie at z = 5 stays at 5.
    GameObject& Object(const std::string& name, const Vec3& position = Vec3(0.0f), Transform* parent = nullptr) {
        GameObject& go = scene->CreateGameObject(name, parent);
        go.GetTransform().SetPosition(position);
        return go;
    }
    // The box is 1 thick, so its centre sits 0.5 below the requested top.
    GameObject& Ground(float top = 0.0f, float half = 20.0f) {
        GameObject& go = Object("Ground", Vec3(0.0f, top - 0.5f, 0.0f));
        go.AddComponent<BoxCollider>().SetSize(Vec3(2.0f * half, 1.0f, 2.0f * half));
        return go;
    }
    SphereCollider& Sphere(GameObject& go, float radius, bool trigger = false) {
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(trigger);
        return sphere;
    }
    RigidBody& Body(GameObject& go, bool kinematic = false, bool gravity = true) {
        auto& body = go.AddComponent<RigidBody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }
    ContactLog& Log(GameObject& go) { return go.AddComponent<ContactLog>(log); }

    std::vector<std::string> log; // outlives the engine, whose shutdown still runs callbacks
    // Must stay declared before world and scene, whose initialisers call into it.
    Engine engine;
    PhysicsWorld& world;
    Scene* scene;
};

} // namespace holdout::testing

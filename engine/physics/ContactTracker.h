#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Collider;
class RigidBody;

// In delivery order within one contact pass.
enum class ContactKind { TriggerExit, TriggerEnter, CollisionEnter };

// One contact event between two colliders; `a` has the lower instance id and hears of it first.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    int slotA = -1; // world slots when the event was found; an enter is dropped if its pair has ended since
    int slotB = -1;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<RigidBody> bodyA;
    Ref<RigidBody> bodyB;
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // from b toward a
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
};

// The pairs of colliders in contact from one physics step to the next, and the events their changes
// make. A trigger pair is in contact while the shapes overlap (distance <= 0). A solid pair starts when
// the shapes come within TouchDistance and lasts while Bullet keeps any contact point for it, so a body
// resting on the ground announces its landing once, not every time the solver lets it hover.
class ContactTracker {
public:
    static constexpr float TouchDistance = 0.005f;

    // A pair as found after a step: slots with a < b, the smallest distance over its contact points.
    struct Touch {
        int a = -1;
        int b = -1;
        bool trigger = false;
        float distance = 0.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f}; // from b toward a
    };

    // `touches` sorted by (a, b). For each change, `make(touch, kind)` builds the event, which is queued.
    template <typename Make> void Update(const std::vector<Touch>& touches, Make&& make);

    // The collider left the world: its pairs end. The announced trigger pairs come back for exits.
    void Remove(int slot, std::vector<std::pair<int, int>>& announcedTriggerPairs);
    bool IsActive(int a, int b) const;

    void Queue(ContactEvent event) { _pending.push_back(std::move(event)); }
    // Events waiting for the next contact pass that involve `collider`; they are taken out of the queue.
    void TakeQueued(const Collider& collider, std::vector<ContactEvent>& out);
    // Every queued event, in a stable order: kind, then the pair's instance ids. Each event goes to the
    // behaviours of a's object, then of b's; an enter whose pair has ended in the meantime is dropped.
    void DeliverQueued();
    // For exits that cannot wait (a collider about to be freed).
    void DeliverNow(std::vector<ContactEvent>& events);
    void Clear();

    size_t ActivePairCount() const { return _pairs.size(); }

private:
    struct Pair {
        int a = -1;
        int b = -1;
        bool trigger = false;
        bool announced = false; // its enter has been delivered
    };
    static bool Before(const Pair& p, int a, int b) { return p.a < a || (p.a == a && p.b < b); }
    Pair* Find(int a, int b);
    void Deliver(ContactEvent& event);

    std::vector<Pair> _pairs; // sorted by (a, b)
    std::vector<ContactEvent> _pending;
    std::vector<ContactEvent> _delivering;
};

template <typename Make> void ContactTracker::Update(const std::vector<Touch>& touches, Make&& make) {
    std::vector<Pair> next;
    next.reserve(touches.size());
    const auto end = [&](const Pair& pair) {
        if (pair.trigger && pair.announced) {
            Queue(make(Touch{pair.a, pair.b, true, 0.0f, {}, {}}, ContactKind::TriggerExit));
        }
    };
    size_t old = 0;
    for (const Touch& touch : touches) {
        for (; old < _pairs.size() && Before(_pairs[old], touch.a, touch.b); ++old) {
            end(_pairs[old]);
        }
        const bool existed = old < _pairs.size() && _pairs[old].a == touch.a && _pairs[old].b == touch.b;
        const bool same = existed && _pairs[old].trigger == touch.trigger;
        const bool touching = touch.trigger ? touch.distance <= 0.0f : (same || touch.distance <= TouchDistance);
        if (existed && !(same && touching)) {
            end(_pairs[old]);
        }
        if (touching && same) {
            next.push_back(_pairs[old]);
        } else if (touching) {
            next.push_back({touch.a, touch.b, touch.trigger, false});
            Queue(make(touch, touch.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter));
        }
        if (existed) {
            ++old;
        }
    }
    for (; old < _pairs.size(); ++old) {
        end(_pairs[old]);
    }
    _pairs = std::move(next);
}

} // namespace holdout

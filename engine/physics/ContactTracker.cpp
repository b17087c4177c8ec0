/*
 * Keeps the sorted list of touching collider pairs and turns queued contact events into behaviour
 * callbacks. Events wait in _pending until DeliverQueued sorts and sends them, or until TakeQueued
 * pulls them out for the caller; DeliverQueued and DeliverNow both end in Deliver. An enter goes
 * out only while its pair is listed and unannounced, and sending it marks the pair, which is what
 * later entitles a trigger pair to an exit. Callbacks may change pairs and queue while events are
 * going out.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace holdout {
namespace {

// Asked again before each call, because an earlier callback may have disabled this behaviour or
// asked for its destruction.
bool CanReceive(const Behaviour& b) {
    return b.IsActiveAndEnabled() && !b.IsDestroyRequested() && !b.GetGameObject().IsDestroyRequested();
}

// The behaviours that hear of one side's contacts: those on the collider's object and, when the collider
// sits on a child of its body, those on the body's object too.
std::vector<Ref<Behaviour>> ReceiversOf(const Collider& collider, const RigidBody* body) {
    std::vector<Ref<Behaviour>> out;
    const auto add = [&out](const GameObject& object) {
        for (const auto& component : object.Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                out.emplace_back(b);
            }
        }
    };
    add(collider.GetGameObject());
    // Without the object comparison, behaviours on a body that carries its own collider would be
    // told twice.
    if (body && &body->GetGameObject() != &collider.GetGameObject()) {
        add(body->GetGameObject());
    }
    return out;
}

// An exception is logged and the loop goes on, so one failing behaviour does not silence the rest.
template <typename Call> void Tell(const std::vector<Ref<Behaviour>>& receivers, const char* what, Call&& call) {
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.Get();
        if (!b || !CanReceive(*b)) {
            continue;
        }
        try {
            call(*b);
        } catch (...) {
            Log::Exception(fmt::format("{} of {} on '{}'", what, b->TypeName(), b->GetGameObject().Name()),
                           std::current_exception());
        }
    }
}

} // namespace

// Takes the slots in either order. The pointer goes stale as soon as _pairs changes.
ContactTracker::Pair* ContactTracker::Find(int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    const auto it = std::lower_bound(
        _pairs.begin(), _pairs.end(), std::make_pair(a, b),
        [](const Pair& p, const std::pair<int, int>& key) { return Before(p, key.first, key.second); });
    // The search stops at the first pair not before the key, which may be another one: with (1,2)
    // and (1,5) listed, (1,3) lands on (1,5) and must give null.
    return it != _pairs.end() && it->a == a && it->b == b ? &*it : nullptr;
}

bool ContactTracker::IsActive(int a, int b) const {
    return const_cast<ContactTracker*>(this)->Find(a, b) != nullptr;
}

void ContactTracker::Remove(int slot, std::vector<std::pair<int, int>>& announcedTriggerPairs) {
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.a != slot && p.b != slot) {
            return false;
        }
        // A pair whose enter was never delivered gets no exit, and solid pairs have no exit event
        // at all.
        if (p.trigger && p.announced) {
            announcedTriggerPairs.emplace_back(p.a, p.b);
        }
        return true;
    });
}

void ContactTracker::TakeQueued(const Collider& collider, std::vector<ContactEvent>& out) {
    std::erase_if(_pending, [&](ContactEvent& e) {
        if (e.a.Get() != &collider && e.b.Get() != &collider) {
            return false;
        }
        out.push_back(std::move(e));
        return true;
    });
}

void ContactTracker::DeliverQueued() {
    // After the swap, events queued by callbacks land in _pending and cannot disturb the vector
    // being walked.
    _delivering.clear();
    _delivering.swap(_pending);
    // A pair that turns from trigger to solid in one update queues an exit and a collision enter;
    // sorting by kind sends the exit first.
    std::stable_sort(_delivering.begin(), _delivering.end(), [](const ContactEvent& x, const ContactEvent& y) {
        if (x.kind != y.kind) {
            return x.kind < y.kind;
        }
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });
    // Callbacks may disable colliders (queuing exits for the next pass) or end pairs still to come here.
    for (ContactEvent& event : _delivering) {
        Deliver(event);
    }
    _delivering.clear();
}

void ContactTracker::DeliverNow(std::vector<ContactEvent>& events) {
    for (ContactEvent& event : events) {
        Deliver(event);
    }
}

void ContactTracker::Clear() {
    _pairs.clear();
    _pending.clear();
}

void ContactTracker::Deliver(ContactEvent& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) {
        return;
    }
    // An exit has no pair to look up: the pair has left the list by the time it is delivered.
    if (event.kind != ContactKind::TriggerExit) {
        Pair* pair = Find(event.slotA, event.slotB);
        if (!pair || pair->announced) {
            return;
        }
        // Marked before the callbacks run, so a callback that removes the collider still gets this
        // trigger pair back for its exit.
        pair->announced = true;
    }
    const auto receiversA = ReceiversOf(*a, event.bodyA.Get());
    const auto receiversB = ReceiversOf(*b, event.bodyB.Get());
    switch (event.kind) {
    case ContactKind::TriggerEnter:
        Tell(receiversA, "OnTriggerEnter", [&](Behaviour& r) { r.OnTriggerEnter(*b); });
        Tell(receiversB, "OnTriggerEnter", [&](Behaviour& r) { r.OnTriggerEnter(*a); });
        break;
    case ContactKind::TriggerExit:
        Tell(receiversA, "OnTriggerExit", [&](Behaviour& r) { r.OnTriggerExit(*b); });
        Tell(receiversB, "OnTriggerExit", [&](Behaviour& r) { r.OnTriggerExit(*a); });
        break;
    case ContactKind::CollisionEnter: {
        // Each side sees the contact its own way: if a falls at (0,-3,0) onto a resting b, forA
        // has relative velocity (0,-3,0) and forB has (0,3,0), with opposite normals.
        const Collision forA{event.b,     event.bodyB,  event.a,
                             event.point, event.normal, event.velocityA - event.velocityB};
        const Collision forB{event.a,     event.bodyA,   event.b,
                             event.point, -event.normal, event.velocityB - event.velocityA};
        Tell(receiversA, "OnCollisionEnter", [&](Behaviour& r) { r.OnCollisionEnter(forA); });
        Tell(receiversB, "OnCollisionEnter", [&](Behaviour& r) { r.OnCollisionEnter(forB); });
        break;
    }
    }
}

} // namespace holdout

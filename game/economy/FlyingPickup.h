#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class ResourcesController;
class RigidBody;
class Transform;
struct MagnetAllResources;

// What resources and jetons share: lying in the world until the hero touches them (or a magnet pulls
// them), being counted into the backpack exactly once, then homing on the hero and going back to their
// pool just short of it.
class FlyingPickup : public InjectedMono {
    HOLDOUT_INJECTED(FlyingPickup, InjectedMono)

public:
    // Fixed by the design: the flight ends, and the pickup is parked, once its progress passes this.
    static constexpr float FlightEnd = 0.97f;

    static void DescribeInjection(InjectionTable<FlyingPickup>& t);

    // Switches the pickup on where its taker puts it: active, colliders on, body as its template has it,
    // not yet counted.
    void EnableResource();
    // Already counted into a backpack; it ignores further touches and magnets until EnableResource.
    bool Catched() const { return _catched; }
    // For a pickup that only shows a unit leaving the backpack: counted already, no colliders, no physics.
    void UseAsDecoration();
    // Parks the pickup in the pool of its template (or just switches it off when it has none).
    void ReturnToPool();

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnSyncStart() override;
    // Adds this pickup to the backpack.
    virtual void Credit(ResourcesController& backpack) = 0;

    RigidBody* Body() const;

private:
    void OnMagnetAllResources(const MagnetAllResources& signal);
    void Catch(ResourcesController& backpack, Ref<Transform> target, bool fast);
    Routine LerpToTarget(Ref<Transform> target, bool fast);
    void SetCollidersEnabled(bool enabled);

    Ref<ResourcesController> _resourcesController;
    bool _catched = false;
    // The body's own setting, given back when the pickup lies in the world again.
    bool _bodyKinematic = false;
    bool _bodyRead = false;
};

} // namespace holdout

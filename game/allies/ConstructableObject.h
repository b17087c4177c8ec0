#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/allies/ConstructableObjectType.h"
#include "game/allies/StagePart.h"
#include "game/base/IDamagebleByZombies.h"

namespace holdout {

class Collider;
class Door;
class NavObstacle;
struct UpdateUnitHealth;

// A fence or a tower: built up by the constructor, worn down by zombies, never removed. Its look, its
// blocking collider and its cut out of the walkable area all follow its health through the stages, so
// an unbuilt or destroyed defence is walked through and a built one is routed round.
class ConstructableObject : public InjectedMono, public IDamagebleByZombies {
    HOLDOUT_INJECTED(ConstructableObject, InjectedMono)

public:
    // Fixed rules of a defence, not tuning.
    // A constructor's claim lapses this long after it was made, whether or not it reported back.
    static constexpr float ConstructorClaimSeconds = 5.0f;
    // GenerateRandomID draws from 0 to this value inclusive.
    static constexpr int LargestRandomID = 9'999'998;
    // What the developer keys take away (the repair key fills it up).
    static constexpr float DeveloperKeyDamage = 100.0f;

    static void DescribeInjection(InjectionTable<ConstructableObject>& t);
    static void Describe(TypeBuilder<ConstructableObject>& t);

    ConstructableObjectType Type() const { return _type; }
    // True while one of the stages is shown.
    bool Constructed() const { return _constructed; }

    // The fraction of full health, 0..1 (above 1 only if something overfilled it).
    float Health() const override;
    // Has no effect: a defence's health changes only through damage, building and restoring.
    void SetHealth(float value) override;
    float MaxHealth() const override { return _maxHealth; }
    int ObjIndex() const override { return _objIndex; }
    void SetObjIndex(int index) { _objIndex = index; }
    Vec3 Position() const override;
    AttackPriorityForZombie Priority() const override { return _priority; }
    AIType GetAIType() const override { return AIType::Null; }
    void TakeDamage(float value) override;

    // One point of building (the constructor calls it every physics tick while it works here).
    void Construct();
    // Re-evaluates which stage is shown; for scene wiring.
    void CheckDestroyStage();

    // Claims the defence for a constructor (the claim lapses after ConstructorClaimSeconds), or with
    // an empty handle releases it.
    void SetConstructor(Ref<Behaviour> constructor);
    // No constructor holds a claim on it.
    bool IsAvailable() const { return !_constructor; }
    void GenerateRandomID();

    // The blocking collider and the navigation cut follow `enable`; a gate's collider stays off while
    // its door is open.
    void ChangeCollidersState(bool enable);

    void Update() override;

    // Editor values, for defences built in code; set before the object wakes.
    void SetType(ConstructableObjectType type) { _type = type; }
    void SetPriority(AttackPriorityForZombie priority) { _priority = priority; }
    void SetMaxHealth(float maxHealth) { _maxHealth = maxHealth; }
    void SetCollider(Ref<Collider> collider) { _collider = collider; }
    void SetStages(std::vector<StagePart> stages) { _stages = std::move(stages); }
    void SetNavObstacle(Ref<NavObstacle> obstacle) { _navObstacle = obstacle; }
    const std::vector<StagePart>& Stages() const { return _stages; }

protected:
    void Awake() override;
    void OnSyncStart() override;

private:
    void OnUpdateUnitHealth(const UpdateUnitHealth& signal);
    void CheckObjectHealth();
    Routine ClaimTimeout();

    ConstructableObjectType _type = ConstructableObjectType::Fence;
    bool _constructed = false;
    AttackPriorityForZombie _priority = AttackPriorityForZombie::Fence;
    int _objIndex = 0;
    float _maxHealth = 100.0f;
    float _health = 0.0f;
    Ref<Collider> _collider;
    std::vector<StagePart> _stages;
    // The cut out of the walkable area; the one on this object when content names none.
    Ref<NavObstacle> _navObstacle;
    Ref<Door> _isDoor;
    Ref<Behaviour> _constructor;
    RoutineHandle _constructorRoutine{};

    // Developer shortcuts (key names as input scripts write them; empty for none).
    std::string _repairKey = "L";
    std::string _damageKey = "O";
    std::optional<Key> _repairKeyResolved;
    std::optional<Key> _damageKeyResolved;
};

} // namespace holdout

/*
 * Holds one defence's hit points and turns them into what the rest of the game meets. Damage,
 * building, a restored fraction and the developer keys change the raw points and then run one
 * shared evaluation, which shows at most one stage object and switches the collider and the
 * navigation cut to match. Points are stored raw and read from outside as a fraction of the
 * maximum. A constructor's claim is separate from health: it is a handle with a timer routine that
 * empties it again.
 */
#include "game/allies/ConstructableObject.h"

#include <cmath>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Wait.h"
#include "game/allies/Door.h"
#include "game/base/DeveloperKey.h"
#include "game/base/signals/EconomySignals.h"

namespace holdout {

void ConstructableObject::DescribeInjection(InjectionTable<ConstructableObject>& t) {
    t.Get(&ConstructableObject::_isDoor).Sub(&ConstructableObject::OnUpdateUnitHealth);
}

void ConstructableObject::Describe(TypeBuilder<ConstructableObject>& t) {
    t.Field("Type", &ConstructableObject::_type);
    t.Field("_priority", &ConstructableObject::_priority);
    t.Field("_objIndex", &ConstructableObject::_objIndex).Min(0.0);
    // Every health fraction divides by it.
    t.Field("_maxHealth", &ConstructableObject::_maxHealth).Required().Min(1.0);
    t.Field("_collider", &ConstructableObject::_collider);
    t.Field("_stages", &ConstructableObject::_stages);
    t.Field("_navObstacle", &ConstructableObject::_navObstacle);
    t.Field("_repairKey", &ConstructableObject::_repairKey);
    t.Field("_damageKey", &ConstructableObject::_damageKey);
    t.Check([](ConstructableObject& object, BuildContext& context) {
        bool ok = true;
        // Listed from the most damaged look up: the walk that picks a stage relies on it.
        for (std::size_t i = 1; i < object._stages.size(); ++i) {
            // Equal neighbours pass, so 0.1, 0.5, 0.5 is accepted, while 0.5, 0.1 is an error at
            // index 1.
            if (object._stages[i]._healthProcent < object._stages[i - 1]._healthProcent) {
                context.Error("_stages[" + std::to_string(i) + "]._healthProcent",
                              "stages go from the most damaged look to the intact one: this threshold is below "
                              "the one before it");
                ok = false;
            }
        }
        // The name check stands before "&& ok" so that it still runs after an earlier failure, and
        // one build reports every problem.
        ok = developerkey::CheckName(object._repairKey, "_repairKey", context) && ok;
        return developerkey::CheckName(object._damageKey, "_damageKey", context) && ok;
    });
    t.Operation("Construct", &ConstructableObject::Construct);
    t.Operation("CheckDestroyStage", &ConstructableObject::CheckDestroyStage);
    t.Operation("GenerateRandomID", &ConstructableObject::GenerateRandomID);
}

void ConstructableObject::Awake() {
    InjectedMono::Awake();
    if (!_navObstacle) {
        _navObstacle = GetGameObject().GetComponent<NavObstacle>();
    }
}

void ConstructableObject::OnSyncStart() {
    _repairKeyResolved = developerkey::Resolve(_repairKey);
    _damageKeyResolved = developerkey::Resolve(_damageKey);
}

float ConstructableObject::Health() const {
    return _maxHealth > 0.0f ? _health / _maxHealth : 0.0f;
}

void ConstructableObject::SetHealth(float /*value*/) {}

Vec3 ConstructableObject::Position() const {
    return GetTransform().Position();
}

void ConstructableObject::TakeDamage(float value) {
    _health -= value;
    CheckObjectHealth();
}

void ConstructableObject::Construct() {
    // Nothing caps the sum: at 100 of 100 one more call gives 101 and a fraction of 1.01. Stopping
    // at full is left to the caller.
    _health += 1.0f;
    CheckObjectHealth();
}

void ConstructableObject::CheckDestroyStage() {
    CheckObjectHealth();
}

void ConstructableObject::CheckObjectHealth() {
    // Excess damage is not kept as debt: 30 damage at 10 points gives -20, which is stored as 0,
    // so the next point of building brings it to 1.
    if (_health <= 0.0f) {
        for (const StagePart& stage : _stages) {
            if (GameObject* object = stage._stageObject.Get()) {
                object->SetActive(false);
            }
        }
        ChangeCollidersState(false);
        _constructed = false;
        _health = 0.0f;
        return;
    }
    // From the intact look down: the first threshold the health reaches is shown, every other hidden.
    const float fraction = Health();
    bool chosen = false;
    // With thresholds 0.1, 0.5 and 1.0 and 60 of 100 points, 1.0 is passed over, 0.5 is shown and
    // 0.1 is hidden.
    for (auto it = _stages.rbegin(); it != _stages.rend(); ++it) {
        GameObject* object = it->_stageObject.Get();
        if (!chosen && it->_healthProcent <= fraction) {
            chosen = true;
            // A chosen stage whose object is gone still counts: the defence blocks and is
            // constructed, only without a look.
            if (object != nullptr) {
                object->SetActive(true);
            }
            ChangeCollidersState(true);
            _constructed = true;
        } else if (object != nullptr) {
            object->SetActive(false);
        }
    }
    // Some health, but less than the lowest threshold, such as 5 of 100 under 0.1. It counts as
    // unbuilt, yet the points stay, so building goes on from 5.
    if (!chosen) {
        _constructed = false;
        ChangeCollidersState(false);
    }
}

void ConstructableObject::ChangeCollidersState(bool enable) {
    if (Collider* collider = _collider.Get()) {
        const Door* door = _isDoor.Get();
        // This runs on every health change, so without the door test a hit on an open gate would
        // shut its collider on the hero. The navigation cut below ignores the door.
        collider->SetEnabled(enable && (door == nullptr || !door->IsOpen()));
    }
    if (NavObstacle* obstacle = _navObstacle.Get()) {
        obstacle->SetEnabled(enable);
    }
}

void ConstructableObject::SetConstructor(Ref<Behaviour> constructor) {
    _constructor = constructor;
    // The old timer has to go first. A claim made at 0 s and renewed at 3 s would otherwise be
    // emptied at 5 s instead of 8 s.
    StopRoutine(_constructorRoutine);
    _constructorRoutine = {};
    if (_constructor) {
        _constructorRoutine = StartRoutine(ClaimTimeout());
    }
}

Routine ConstructableObject::ClaimTimeout() {
    co_await Wait::Seconds(ConstructorClaimSeconds);
    _constructor = nullptr;
    _constructorRoutine = {};
}

void ConstructableObject::GenerateRandomID() {
    // The upper bound of Range is exclusive, hence the + 1.
    _objIndex = GetEngine().GetRandom().Range(0, LargestRandomID + 1);
}

void ConstructableObject::OnUpdateUnitHealth(const UpdateUnitHealth& signal) {
    if (signal.ObjIndex != _objIndex) {
        return;
    }
    // The fraction comes back from the saved stage; a value that is no number would poison every later
    // comparison, so it is not applied.
    if (!std::isfinite(signal.Health)) {
        return;
    }
    // A fraction of 0.5 with a maximum of 200 restores 100 points. A negative fraction ends as 0
    // in the evaluation.
    _health = _maxHealth * signal.Health;
    CheckObjectHealth();
}

void ConstructableObject::Update() {
    const Input& input = GetInput();
    if (developerkey::WentDown(input, _repairKeyResolved)) {
        // Repair is handled before damage, so both keys in one frame leave the maximum less
        // DeveloperKeyDamage, which is nothing at the default maximum of 100.
        _health = _maxHealth;
        CheckObjectHealth();
    }
    if (developerkey::WentDown(input, _damageKeyResolved)) {
        _health -= DeveloperKeyDamage;
        CheckObjectHealth();
    }
}

} // namespace holdout

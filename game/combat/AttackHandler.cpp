/*
 * Keeps the hero's mounts supplied with weapons and keeps him facing what they aim at. The start
 * routine, the signal and the developer key all go through CreateNewWeapon, which picks the mount
 * and the template. Update only records the key press; OnUpdate acts on it in the physics tick,
 * then gathers the mounts' targets, sets the target flag and starts the turn. A mount reference
 * may be empty, so each loop checks it before use.
 */
#include "game/combat/AttackHandler.h"

#include <algorithm>
#include <string>

#include "engine/content/TemplateProbe.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/base/DeveloperKey.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/Weapon.h"

namespace holdout {
namespace {

// Which weapon a template makes, without making one. None without a Weapon at the root.
std::optional<WeaponType> ProbeWeaponType(Engine& engine, const TemplateRef& prefab) {
    return TemplateProbe::Read<Weapon>(engine, prefab, [](const Weapon& weapon) { return weapon.ReturnWeaponType(); });
}

} // namespace

void AttackHandler::DescribeInjection(InjectionTable<AttackHandler>& t) {
    t.Sub(&AttackHandler::OnCreateNewWeapon)
        .Sub(&AttackHandler::OnUpgradePlayerStats)
        .Sub(&AttackHandler::OnWeaponCreated)
        .Sub(&AttackHandler::OnFinish);
}

void AttackHandler::Describe(TypeBuilder<AttackHandler>& t) {
    t.Field("_weaponsPrefabs", &AttackHandler::_weaponsPrefabs);
    t.Field("_shootingModules", &AttackHandler::_shootingModules);
    t.Field("_shotgunKey", &AttackHandler::_shotgunKey);
    t.Check([](AttackHandler& handler, BuildContext& context) {
        return developerkey::CheckName(handler._shotgunKey, "_shotgunKey", context);
    });
}

// Resolves the name at once, so a key set after OnSyncStart works too.
void AttackHandler::SetShotgunKey(std::string key) {
    _shotgunKey = std::move(key);
    _shotgunKeyResolved = developerkey::Resolve(_shotgunKey);
}

// A key name filled in through the described field does not pass through SetShotgunKey, so it is
// resolved here.
void AttackHandler::OnSyncStart() {
    _shotgunKeyResolved = developerkey::Resolve(_shotgunKey);
}

Routine AttackHandler::OnSyncLastCallRoutine() {
    co_await Wait::NextFrame();
    CreateNewWeapon(WeaponType::Pistol);
}

// The result runs parallel to _weaponsPrefabs, index for index. A template without a root Weapon
// still gets an empty entry, because skipping it would shift the later types onto the wrong
// templates. The list is read again when the number of templates changes.
const std::vector<std::optional<WeaponType>>& AttackHandler::PrefabTypes() const {
    if (!_prefabTypesRead || _prefabTypes.size() != _weaponsPrefabs.size()) {
        _prefabTypes.clear();
        for (const TemplateRef& prefab : _weaponsPrefabs) {
            _prefabTypes.push_back(ProbeWeaponType(GetEngine(), prefab));
        }
        _prefabTypesRead = true;
    }
    return _prefabTypes;
}

TemplateRef AttackHandler::ReturnWeaponByType(WeaponType type) const {
    const auto& types = PrefabTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // An empty entry equals no type, so templates without a weapon are passed over.
        if (types[i] == type) {
            return _weaponsPrefabs[i];
        }
    }
    return {};
}

void AttackHandler::CreateNewWeapon(WeaponType type) {
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        ShootingModule* module = entry.Get();
        if (module == nullptr || module->ReturnIsUnlocked() || !module->Accepts(type)) {
            continue;
        }
        // Only the first suitable mount is considered; without a template nothing is mounted.
        module->CreateWeapon(ReturnWeaponByType(type));
        return;
    }
}

// Types come out in mount order, then in each mount's own order. Two free mounts accepting pistol
// and shotgun, and shotgun alone, give pistol, shotgun.
std::vector<WeaponType> AttackHandler::ReturnPossibleWeaponTypes() const {
    std::vector<WeaponType> types;
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        const ShootingModule* module = entry.Get();
        if (module == nullptr || module->ReturnIsUnlocked()) {
            continue;
        }
        for (WeaponType type : module->WeaponTypes()) {
            if (std::find(types.begin(), types.end(), type) == types.end()) {
                types.push_back(type);
            }
        }
    }
    return types;
}

bool AttackHandler::CanEquipNewWeapon() const {
    // A mount takes a new weapon exactly when it is not unlocked (CreateNewWeapon's rule).
    return std::any_of(_shootingModules.begin(), _shootingModules.end(), [](const Ref<ShootingModule>& entry) {
        const ShootingModule* module = entry.Get();
        return module != nullptr && !module->ReturnIsUnlocked();
    });
}

void AttackHandler::UpdateAllModules(const UpgradeConfig& config) {
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        if (ShootingModule* module = entry.Get()) {
            module->Upgrade(config);
        }
    }
}

void AttackHandler::OverrideModules() {
    const bool allUnlocked =
        std::all_of(_shootingModules.begin(), _shootingModules.end(), [](const Ref<ShootingModule>& entry) {
            const ShootingModule* module = entry.Get();
            // An empty reference counts as full here, otherwise one missing mount would keep the
            // others from ever opening up.
            return module == nullptr || module->ReturnIsUnlocked();
        });
    if (!allUnlocked) {
        return;
    }
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        if (ShootingModule* module = entry.Get()) {
            module->CanOverrideWeapon();
        }
    }
}

void AttackHandler::Update() {
    // Latched here, every frame, because a frame may run no physics tick at all.
    if (developerkey::WentDown(GetInput(), _shotgunKeyResolved)) {
        _shotgunRequested = true;
    }
}

void AttackHandler::OnUpdate(State /*state*/) {
    if (_shotgunRequested) {
        // Cleared before mounting, so one press mounts at most one shotgun, and several presses
        // between two ticks count as one.
        _shotgunRequested = false;
        CreateNewWeapon(WeaponType::Shotgun);
    }
    // Rebuilt from nothing each tick, so a target that a mount has dropped no longer pulls the
    // turn. Mounts that share a target add it once each, which weights the centre toward it.
    _enemyPositions.clear();
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        const ShootingModule* module = entry.Get();
        if (module == nullptr) {
            continue;
        }
        if (const Transform* target = module->ReturnEnemyTransform()) {
            _enemyPositions.push_back(target->Position());
        }
    }
    _atLeastOneTarget = !_enemyPositions.empty();
    if (_atLeastOneTarget) {
        TurnToward(_enemyPositions);
    }
}

// Needs at least one target, since it divides by their number; OnUpdate checks this first. Targets
// at x 2, z 4 and x 4, z 0 give a centre at x 3, z 2.
void AttackHandler::TurnToward(const std::vector<Vec3>& targets) {
    Vec3 centre(0.0f);
    for (const Vec3& p : targets) {
        centre += p;
    }
    centre /= static_cast<float>(targets.size());
    Transform& hero = GetTransform();
    // Taking the hero's own height keeps the turn level, so he does not tilt toward higher or
    // lower targets.
    const Vec3 point(centre.x, hero.Position().y, centre.z);
    const Vec3 flat = point - hero.Position();
    // Standing on the centre gives no direction to face.
    if (glm::dot(flat, flat) < 1e-8f) {
        return;
    }
    // One turn at a time: the turn of the last tick gives way to this one.
    _turn.Kill();
    if (GetEngine().GetSystem<TweenManager>() == nullptr) {
        // Without a tween system the hero snaps to the direction at once.
        hero.LookAt(point);
        return;
    }
    _turn = Tweens::LookAt(GetEngine(), hero, point, TurnSeconds);
}

void AttackHandler::OnCreateNewWeapon(const holdout::CreateNewWeapon& signal) {
    CreateNewWeapon(signal.weaponType);
}

void AttackHandler::OnUpgradePlayerStats(const UpgradePlayerStats& signal) {
    if (signal.upgradConfig != nullptr) {
        UpdateAllModules(*signal.upgradConfig);
    }
}

// A newly mounted weapon may have filled the last free mount, so the override rule is checked
// again here.
void AttackHandler::OnWeaponCreated(const WeaponCreated& /*signal*/) {
    OverrideModules();
}

// A win and a loss are treated alike: the result is not looked at and the modules are switched
// off.
void AttackHandler::OnFinish(const records::FinishLevelHandler::FinishSignal& /*signal*/) {
    for (const Ref<ShootingModule>& entry : _shootingModules) {
        if (ShootingModule* module = entry.Get()) {
            module->EnableModule(false);
        }
    }
}

} // namespace holdout

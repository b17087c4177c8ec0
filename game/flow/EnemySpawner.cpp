/*
 * Places enemies for one spawn point and recycles the dead ones. Spawn learns which kind the
 * template makes, takes a parked enemy of that kind or creates one, then moves it, aims it and
 * schedules its wake-up after a short delay. Enemies come back through AddInList, which fills the
 * same list that ReturnTargetEnemyFromPool draws from. Taking an enemy removes it from that list,
 * so it cannot be handed out twice.
 */
#include "game/flow/EnemySpawner.h"

#include <algorithm>
#include <optional>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/House.h"
#include "game/enemies/Enemy.h"
#include "game/flow/EnemyTemplateProbe.h"

namespace holdout {

void EnemySpawner::DescribeInjection(InjectionTable<EnemySpawner>& t) {
    t.Find(&EnemySpawner::_house).In(&EnemySpawner::_waitSystem);
}

void EnemySpawner::Describe(TypeBuilder<EnemySpawner>& /*t*/) {}

void EnemySpawner::InstantiateEnemyByType(const TemplateRef& enemyPrefab, Vec3 targetPos, float healthMultiplier) {
    Spawn(enemyPrefab, targetPos, healthMultiplier);
}

Enemy* EnemySpawner::Spawn(const TemplateRef& enemyPrefab, Vec3 targetPos, float healthMultiplier) {
    if (!enemyPrefab) {
        Log::Error("EnemySpawner '{}' was asked to spawn from an empty template", GetGameObject().Name());
        return nullptr;
    }
    // The probe's answer is kept per template definition, and so is an empty one: a template
    // without an Enemy is probed once, though each attempt to spawn from it logs the error again.
    auto known = _templateTypes.find(enemyPrefab.Definition());
    if (known == _templateTypes.end()) {
        known =
            _templateTypes.emplace(enemyPrefab.Definition(), EnemyTemplateProbe::Read(GetEngine(), enemyPrefab)).first;
    }
    if (!known->second) {
        Log::Error("EnemySpawner '{}': template '{}' has no Enemy at its root; nothing spawned", GetGameObject().Name(),
                   enemyPrefab.Name());
        return nullptr;
    }
    const Vec3 position = targetPos == Vec3(0.0f) ? GetTransform().Position() : targetPos;
    Enemy* enemy = ReturnTargetEnemyFromPool(*known->second);
    if (enemy != nullptr) {
        enemy->GetGameObject().SetActive(true);
    } else {
        GameObject& created = enemyPrefab.Instantiate(GetScene(), position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        enemy = created.GetComponent<Enemy>();
        if (enemy == nullptr) {
            Log::Error("EnemySpawner '{}': '{}' lost its Enemy while waking; destroyed", GetGameObject().Name(),
                       enemyPrefab.Name());
            GetScene().Destroy(created);
            return nullptr;
        }
        enemy->SetSpawner(this);
    }
    // Both paths meet here: a reused enemy is moved only now, and a new one is lifted from where
    // it was made. A target of (5, 0, 2) puts either at (5, 0.1, 2).
    enemy->GetTransform().SetPosition(position + Vec3(0.0f, SpawnHeight, 0.0f));
    enemy->SetupTargetPos(TargetPosition());
    // The wake-up runs later, so it holds a Ref and does nothing if the enemy was destroyed
    // meanwhile.
    const Ref<Enemy> placed(enemy);
    auto wake = [placed, healthMultiplier] {
        if (Enemy* e = placed.Get()) {
            e->ReEnable(healthMultiplier);
        }
    };
    if (_waitSystem) {
        _waitSystem->WaitRoutine(ReEnableDelay, Ref<Object>(enemy), std::move(wake));
    } else {
        // The callback is passed as a parameter so that the coroutine frame owns it; a capture
        // would live in the temporary lambda, which is gone before the wait ends.
        StartRoutine([](auto call) -> Routine {
            co_await Wait::Seconds(ReEnableDelay);
            call();
        }(std::move(wake)));
    }
    return enemy;
}

void EnemySpawner::AddInList(Enemy& enemy) {
    if (std::find(_instantiatedEnemies.begin(), _instantiatedEnemies.end(), &enemy) == _instantiatedEnemies.end()) {
        _instantiatedEnemies.emplace_back(&enemy);
    }
}

Enemy* EnemySpawner::ReturnTargetEnemyFromPool(EnemyType type) {
    // Destroyed enemies go first, because the search below dereferences every entry it looks at.
    std::erase_if(_instantiatedEnemies, [](const Ref<Enemy>& parked) { return parked.IsEmpty(); });
    const auto it = std::find_if(_instantiatedEnemies.begin(), _instantiatedEnemies.end(),
                                 [type](const Ref<Enemy>& parked) { return parked->GetEnemyType() == type; });
    if (it == _instantiatedEnemies.end()) {
        return nullptr;
    }
    Enemy* enemy = it->Get();
    _instantiatedEnemies.erase(it);
    return enemy;
}

// Counts without pruning, so destroyed entries stay in the list until the next take.
int EnemySpawner::ParkedCount() const {
    return static_cast<int>(std::count_if(_instantiatedEnemies.begin(), _instantiatedEnemies.end(),
                                          [](const Ref<Enemy>& parked) { return !parked.IsEmpty(); }));
}

Vec3 EnemySpawner::TargetPosition() const {
    return TargetPosition(_house, *this);
}

Vec3 EnemySpawner::TargetPosition(const Ref<House>& house, const Component& asking) {
    if (const House* h = house.Get()) {
        return h->Position();
    }
    if (const GameObject* hero = asking.GetScene().FindWithTag(HeroTag)) {
        return hero->GetTransform().Position();
    }
    return asking.GetTransform().Position();
}

} // namespace holdout

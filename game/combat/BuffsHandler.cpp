#include "game/combat/BuffsHandler.h"

#include <algorithm>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Wait.h"
#include "game/base/IEnemy.h"

namespace holdout {

void BuffsHandler::DescribeInjection(InjectionTable<BuffsHandler>& t) {
    t.Sub(&BuffsHandler::OnPause);
}

void BuffsHandler::Describe(TypeBuilder<BuffsHandler>& t) {
    t.Field("_debuffProperties", &BuffsHandler::_debuffProperties);
    t.Field("_buffsConfig", &BuffsHandler::_buffsConfig).Required();
}

void BuffsHandler::OnSyncStart() {
    if (!_ticking) {
        _ticking = true;
        StartRoutine(DebuffTicker());
    }
}

void BuffsHandler::AddEnemy(EnemyWithDebuff record) {
    IEnemy* enemy = record.enemy.Get();
    if (enemy == nullptr) {
        return;
    }
    const auto same = std::find_if(_enemiesWithDebuffs.begin(), _enemiesWithDebuffs.end(),
                                   [enemy](const EnemyWithDebuff& held) { return held.enemy.Get() == enemy; });
    if (same != _enemiesWithDebuffs.end()) {
        *same = std::move(record);
        return;
    }
    _enemiesWithDebuffs.push_back(std::move(record));
}

ParticleEmitter* BuffsHandler::ReturnParticle(BuffTypes type) const {
    const auto found = std::find_if(_debuffProperties.begin(), _debuffProperties.end(),
                                    [type](const DebuffParticles& entry) { return entry.debuffType == type; });
    return found != _debuffProperties.end() ? found->particle.Get() : nullptr;
}

Routine BuffsHandler::DebuffTicker() {
    while (true) {
        if (_pause) {
            co_await Wait::Seconds(PausePollSeconds);
            continue;
        }
        // The visit works on its own copy: a hit landing while enemies take their damage (a death that
        // sets off something) adds to the live list, and is merged back as the newer record.
        std::vector<EnemyWithDebuff> visiting;
        visiting.swap(_enemiesWithDebuffs);
        std::vector<EnemyWithDebuff> kept;
        kept.reserve(visiting.size());
        for (EnemyWithDebuff& record : visiting) {
            if (Tick(record)) {
                kept.push_back(std::move(record));
            }
        }
        std::vector<EnemyWithDebuff> arrived;
        arrived.swap(_enemiesWithDebuffs);
        _enemiesWithDebuffs = std::move(kept);
        for (EnemyWithDebuff& record : arrived) {
            AddEnemy(std::move(record));
        }
        co_await Wait::Seconds(TickSeconds);
    }
}

bool BuffsHandler::Tick(EnemyWithDebuff& record) {
    IEnemy* enemy = record.enemy.Get();
    if (enemy == nullptr) {
        return false;
    }
    if (enemy->Died()) {
        // A dead zombie goes back to its pool; it must come out of it at full speed.
        enemy->SetIsFrozen(false);
        return false;
    }
    const BuffsConfig* config = _buffsConfig.Get();
    for (BuffTypes type : record.buffTypes) {
        const int damage = config != nullptr ? config->ReturnPropertyByType(type).damage : 0;
        enemy->TakeDamage(damage);
        PlayParticle(type, *enemy);
        if (type == BuffTypes::Freeze) {
            enemy->SetIsFrozen(true);
        }
    }
    record.time -= TickSeconds;
    if (record.time <= 0.0f || enemy->Died()) {
        // Killed by this very tick counts as dead now, so the freeze just set does not linger on it.
        enemy->SetIsFrozen(false);
        return false;
    }
    return true;
}

void BuffsHandler::PlayParticle(BuffTypes type, IEnemy& enemy) {
    ParticleEmitter* particle = ReturnParticle(type);
    if (particle == nullptr) {
        return;
    }
    particle->GetTransform().SetPosition(enemy.EnemyTransform().Position() + Vec3(0.0f, ParticleHeight, 0.0f));
    particle->Emit(1, true);
}

void BuffsHandler::OnPause(Pause signal) {
    _pause = signal.value;
}

} // namespace holdout

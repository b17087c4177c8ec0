#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/routine/Routine.h"
#include "framework/di/SingleMono.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/BuffsConfig.h"
#include "game/combat/DebuffParticles.h"
#include "game/combat/EnemyWithDebuff.h"

namespace holdout {

class IEnemy;
class ParticleEmitter;

// The scene's debuff ticker. Four times a second it hurts every debuffed enemy once per debuff it
// carries, plays that debuff's effect on it and keeps a frozen one at half speed, until the record's
// time runs out or the enemy dies; either way the freeze is lifted, so a zombie that comes back from
// its pool walks at its normal speed. The game's pause holds the ticker.
//
// A service: bullets take it from their weapon, which finds it in the scene.
class BuffsHandler : public SingleMono {
    HOLDOUT_INJECTED(BuffsHandler, SingleMono)

public:
    // The design fixes the ticker: a hurt every quarter second, a look every 0.1 s while paused, and the
    // effects one unit above the enemy's feet.
    static constexpr float TickSeconds = 0.25f;
    static constexpr float PausePollSeconds = 0.1f;
    static constexpr float ParticleHeight = 1.0f;

    static void DescribeInjection(InjectionTable<BuffsHandler>& t);
    static void Describe(TypeBuilder<BuffsHandler>& t);

    // Starts the enemy's debuff, or refreshes it: a record for the same enemy is replaced in place.
    void AddEnemy(EnemyWithDebuff record);
    const std::vector<EnemyWithDebuff>& Records() const { return _enemiesWithDebuffs; }
    bool IsPaused() const { return _pause; }
    // The effect of the first entry for `type`, or null.
    ParticleEmitter* ReturnParticle(BuffTypes type) const;
    const BuffsConfig* Config() const { return _buffsConfig.Get(); }

    // Editor values, for a ticker built in code; set before it wakes.
    void SetBuffsConfig(AssetRef<BuffsConfig> config) { _buffsConfig = config; }
    void SetDebuffProperties(std::vector<DebuffParticles> properties) { _debuffProperties = std::move(properties); }

protected:
    void OnSyncStart() override;

private:
    Routine DebuffTicker();
    // One visit of every record; false when the record is done (time out or enemy dead).
    bool Tick(EnemyWithDebuff& record);
    void PlayParticle(BuffTypes type, IEnemy& enemy);
    void OnPause(Pause signal);

    std::vector<DebuffParticles> _debuffProperties;
    AssetRef<BuffsConfig> _buffsConfig;
    std::vector<EnemyWithDebuff> _enemiesWithDebuffs;
    bool _pause = false;
    bool _ticking = false;
};

} // namespace holdout

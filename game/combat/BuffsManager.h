#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/SingleMono.h"
#include "game/base/BuffTypes.h"
#include "game/base/signals/CombatSignals.h"

namespace holdout {

struct UpgradeConfig;

// Keeps what the player has won for the whole stage: the bullet buffs, in the order won, and the
// running soldier bonuses. Every change goes out at once -- the buff list to every weapon, the soldier
// totals to every mercenary -- and an empty request re-sends what is held, which is how a weapon just
// mounted or a soldier just hired catches up.
//
// A service: other behaviours may inject it wherever it stands in the scene.
class BuffsManager : public SingleMono {
    HOLDOUT_INJECTED(BuffsManager, SingleMono)

public:
    static void DescribeInjection(InjectionTable<BuffsManager>& t);
    static void Describe(TypeBuilder<BuffsManager>& t);

    const std::vector<BuffTypes>& BuffsAcquired() const { return _buffsAcquired; }
    int AdditionalSoldierDamage() const { return _additionalSoldierDamage; }
    float AdditionalSoldierHealth() const { return _additionalSoldierHealth; }

    // With a config: the upgrade leaves the offers and its buff joins the list. In every case the
    // whole list goes to the weapons.
    void AcquireBuff(const UpgradeConfig* config);
    // Adds to the soldier bonuses and sends the new totals; zeros just re-send them.
    void UpdateSoldiersParameters(int damage, float health, bool reheal);

private:
    void OnAcquireBuff(holdout::AcquireBuff signal);
    void OnUpdateSoldiersParameters(holdout::UpdateSoldiersParameters signal);

    std::vector<BuffTypes> _buffsAcquired;
    int _additionalSoldierDamage = 0;
    float _additionalSoldierHealth = 0.0f;
};

} // namespace holdout

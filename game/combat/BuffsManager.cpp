/*
 * Takes requests from the signal bus, adds them to the held buffs and soldier bonuses, then fires
 * the accumulated state rather than the change. Without a bus the state is still updated, but
 * nothing is sent.
 */
#include "game/combat/BuffsManager.h"

#include "engine/content/TypeBuilder.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/EconomySignals.h"

namespace holdout {

void BuffsManager::DescribeInjection(InjectionTable<BuffsManager>& t) {
    t.Sub(&BuffsManager::OnAcquireBuff).Sub(&BuffsManager::OnUpdateSoldiersParameters);
}

void BuffsManager::Describe(TypeBuilder<BuffsManager>& /*t*/) {}

void BuffsManager::AcquireBuff(const UpgradeConfig* config) {
    SignalBus* bus = _signalBus.Get();
    if (config != nullptr) {
        if (bus != nullptr) {
            bus->Fire(RemoveUpgradeFromList{.config = config});
        }
        // Duplicates are kept: a buff won twice is listed twice.
        _buffsAcquired.push_back(config->BuffType);
    }
    if (bus != nullptr) {
        bus->Fire(UpdateBuffs{.buffs = _buffsAcquired});
    }
}

void BuffsManager::UpdateSoldiersParameters(int damage, float health, bool reheal) {
    // Arguments are increments, the signal carries totals: damage 5, then 3, sends 5, then 8. The
    // reheal flag is passed on, not stored.
    _additionalSoldierDamage += damage;
    _additionalSoldierHealth += health;
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(UpdateSoldiers{.additionalDamage = _additionalSoldierDamage,
                                 .additionalHealth = _additionalSoldierHealth,
                                 .reheal = reheal});
    }
}

// The namespace qualifier is needed because inside the class the plain name finds the method, not
// the signal type.
void BuffsManager::OnAcquireBuff(holdout::AcquireBuff signal) {
    AcquireBuff(signal.config);
}

void BuffsManager::OnUpdateSoldiersParameters(holdout::UpdateSoldiersParameters signal) {
    UpdateSoldiersParameters(signal.damage, signal.health, signal.reheal);
}

} // namespace holdout

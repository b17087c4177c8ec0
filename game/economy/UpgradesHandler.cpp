/*
 * Turns a chosen upgrade into the one signal that matches its type, leaving the effect itself to
 * whoever listens. Unless the signal hides effects, the explanation text goes out before the
 * upgrade and a particle burst at the hero comes after it. Soldier upgrades replace that burst
 * with their own.
 */
#include "game/economy/UpgradesHandler.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/combat/AttackHandler.h"

namespace holdout {

void UpgradesHandler::DescribeInjection(InjectionTable<UpgradesHandler>& t) {
    t.Find(&UpgradesHandler::_player).Sub(&UpgradesHandler::HandleUpgrades);
}

void UpgradesHandler::Describe(TypeBuilder<UpgradesHandler>& /*t*/) {}

void UpgradesHandler::HandleUpgrades(const holdout::HandleUpgrades& signal) {
    const ChoiceConfig* config = signal.ChoiceConfig;
    SignalBus* bus = _signalBus.Get();
    if (config == nullptr) {
        Log::Warning("NULL CONFIG");
        return;
    }
    if (bus == nullptr) {
        return;
    }
    // Despite its name, HideParticles also suppresses the explanation text. The upgrade itself is
    // applied either way.
    const bool showEffects = !signal.HideParticles;
    if (showEffects) {
        bus->Fire(OnChose{.onChoseText = config->upgradeExplanation});
    }
    switch (config->upgradeType) {
    case UpgradeType::Weapon:
        bus->Fire(CreateNewWeapon{.weaponType = config->weaponType});
        break;
    case UpgradeType::Personal:
        bus->Fire(UpgradePlayerStats{.upgradConfig = config->upgradeConfig});
        break;
    case UpgradeType::AI: {
        // The values are read here, so a missing config becomes boosts of zero, with the reheal
        // still requested. The Personal and Global cases pass the pointer on as it is.
        const UpgradeConfig* values = config->upgradeConfig;
        bus->Fire(UpdateSoldiersParameters{.damage = values != nullptr ? values->SoldierDamage : 0,
                                           .health = values != nullptr ? values->SoldierHealth : 0.0f,
                                           .reheal = true});
        if (showEffects) {
            bus->Fire(BuffEffectSoldiers{});
        }
        // The soldiers show their own effect; the hero's burst is for upgrades of the hero.
        return;
    }
    case UpgradeType::Global:
        bus->Fire(AcquireBuff{.config = config->upgradeConfig});
        break;
    }
    if (showEffects) {
        const AttackHandler* hero = _player.Get();
        // Without a hero the burst is still fired, placed at the world origin.
        const Vec3 position = hero != nullptr ? hero->GetTransform().Position() : Vec3{0.0f};
        bus->Fire(TriggerParticles{.emitPosition = position,
                                   .direction = Vec3{0.0f},
                                   .particleType = ParticleType::PlayerBuff,
                                   .emitCount = 0});
    }
}

} // namespace holdout

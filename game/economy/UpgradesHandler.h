#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class AttackHandler;
struct HandleUpgrades;

// Applies a taken offer by telling the part of the game it concerns: a weapon to the hero's mounts, stat
// boosts to the hero, soldier boosts to the buff totals, a bullet buff to the buff manager.
class UpgradesHandler : public InjectedMono {
    HOLDOUT_INJECTED(UpgradesHandler, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<UpgradesHandler>& t);
    static void Describe(TypeBuilder<UpgradesHandler>& t);

    void HandleUpgrades(const holdout::HandleUpgrades& signal);

private:
    Ref<AttackHandler> _player;
};

} // namespace holdout

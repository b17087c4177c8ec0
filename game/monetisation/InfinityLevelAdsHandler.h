#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"
#include "game/base/ChoiceConfig.h"

namespace holdout {

struct TriggerRandomAD;

// Picks the random ad offer of extreme mode: on TriggerRandomAD it draws one of the three offers (a
// random upgrade from its list, a squad of 1 to _maxSoldiersCount soldiers, or the help helicopter) and
// fires TriggerInGameAdButton for the offer view.
class InfinityLevelAdsHandler : public InjectedMono {
    HOLDOUT_INJECTED(InfinityLevelAdsHandler, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<InfinityLevelAdsHandler>& t);
    static void Describe(TypeBuilder<InfinityLevelAdsHandler>& t);

    const std::vector<AssetRef<ChoiceConfig>>& ChoiceConfigs() const { return _choiceConfigs; }
    void SetChoiceConfigs(std::vector<AssetRef<ChoiceConfig>> configs) { _choiceConfigs = std::move(configs); }
    int MaxSoldiersCount() const { return _maxSoldiersCount; }
    void SetMaxSoldiersCount(int count) { _maxSoldiersCount = count; }

    void OnTriggerRandomAD(TriggerRandomAD signal);

private:
    std::vector<AssetRef<ChoiceConfig>> _choiceConfigs;
    int _maxSoldiersCount = 1;
};

} // namespace holdout

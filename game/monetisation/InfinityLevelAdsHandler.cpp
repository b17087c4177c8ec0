/*
 * Answers a TriggerRandomAD signal with one randomly drawn ad offer, fired on the signal bus. The
 * checks on content keep the draw ranges valid, and the handler holds no state between signals.
 */
#include "game/monetisation/InfinityLevelAdsHandler.h"

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/signals/BonusSignals.h"

namespace holdout {

void InfinityLevelAdsHandler::DescribeInjection(InjectionTable<InfinityLevelAdsHandler>& t) {
    t.Sub(&InfinityLevelAdsHandler::OnTriggerRandomAD);
}

void InfinityLevelAdsHandler::Describe(TypeBuilder<InfinityLevelAdsHandler>& t) {
    t.Field("_choiceConfigs", &InfinityLevelAdsHandler::_choiceConfigs).Required();
    t.Field("_maxSoldiersCount", &InfinityLevelAdsHandler::_maxSoldiersCount).Min(1);
    // An empty upgrade list is refused when content is built, since the upgrade offer would have
    // nothing to give.
    t.Check([](InfinityLevelAdsHandler& handler, BuildContext& context) {
        if (handler._choiceConfigs.empty()) {
            context.Error("_choiceConfigs", "needs at least one upgrade an ad offer may give");
            return false;
        }
        return true;
    });
}

void InfinityLevelAdsHandler::OnTriggerRandomAD(TriggerRandomAD /*signal*/) {
    RandomService& random = GetEngine().GetRandom();
    // All three are drawn every time, whichever offer comes up, so the random sequence stays the same.
    const int kind = random.Range(0, 3);
    // The upper bound of Range is exclusive: with 3 upgrades the index is 0 to 2. For the squad, a
    // maximum of 4 gives Range(1, 5), so 1 to 4 soldiers.
    const int configIndex = random.Range(0, static_cast<int>(_choiceConfigs.size()));
    const int soldiers = random.Range(1, _maxSoldiersCount + 1);
    TriggerInGameAdButton offer;
    switch (kind) {
    case 0: {
        // SetChoiceConfigs does not run the content check, so the list is tested again before it
        // is indexed. A missing upgrade ends the call with no offer fired.
        const ChoiceConfig* config =
            _choiceConfigs.empty() ? nullptr : _choiceConfigs[static_cast<size_t>(configIndex)].Get();
        if (config == nullptr) {
            Log::Error("NULL CONFIG");
            return;
        }
        offer = TriggerInGameAdButton{.AdType = AdType::RandomUpgrade, .Configs = {config}, .SoldiersCount = 0};
        break;
    }
    case 1:
        offer = TriggerInGameAdButton{.AdType = AdType::SoldiersInstantiate, .Configs = {}, .SoldiersCount = soldiers};
        break;
    default:
        offer = TriggerInGameAdButton{.AdType = AdType::HelicopterHelp, .Configs = {}, .SoldiersCount = 0};
        break;
    }
    if (_signalBus) {
        _signalBus->Fire(offer);
    }
}

} // namespace holdout

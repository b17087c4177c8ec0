#include "game/economy/ChoiceController.h"

#include <algorithm>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"
#include "game/economy/Choice.h"

namespace holdout {

void ChoiceController::DescribeInjection(InjectionTable<ChoiceController>& t) {
    t.Find(&ChoiceController::_attackHandler)
        .GetChild(&ChoiceController::_choiceList)
        .Sub(&ChoiceController::OnShowChoiceUI)
        .Sub(&ChoiceController::OnOnChose)
        .Sub(&ChoiceController::OnRemoveUpgradeFromList);
}

void ChoiceController::Describe(TypeBuilder<ChoiceController>& t) {
    t.Property("_upgradesList", &ChoiceController::SetUpgradeAssets).Required();
    t.Field("_upgradesCanvasGroup", &ChoiceController::_upgradesCanvasGroup).Required();
    t.Field("_explanationCanvasGroup", &ChoiceController::_explanationCanvasGroup).Required();
    t.Field("_explanationText", &ChoiceController::_explanationText).Required();
}

void ChoiceController::SetUpgradeAssets(std::vector<AssetRef<ChoiceConfig>> configs) {
    _upgradesList.clear();
    for (const AssetRef<ChoiceConfig>& config : configs) {
        if (config.Get() != nullptr) {
            _upgradesList.push_back(config.Get());
        }
    }
}

void ChoiceController::OnSyncStart() {
    // The panel starts hidden and lets taps through to the game below it.
    if (CanvasGroup* panel = _upgradesCanvasGroup.Get()) {
        panel->SetAlpha(0.0f);
        panel->SetInteractable(false);
        panel->SetBlocksRaycasts(false);
    }
    if (CanvasGroup* explanation = _explanationCanvasGroup.Get()) {
        explanation->SetAlpha(0.0f);
        explanation->SetInteractable(false);
        explanation->SetBlocksRaycasts(false);
    }
}

void ChoiceController::OnShowChoiceUI(const ShowChoiceUI& signal) {
    // Whether weapons may be offered is worked out again from the hero at draw time.
    if (!signal.value) {
        return;
    }
    _queue += 1;
    SetupChoices(true);
}

void ChoiceController::OnOnChose(const OnChose& signal) {
    for (const Ref<Choice>& card : _choiceList) {
        if (Choice* choice = card.Get()) {
            choice->SetupChoice(false, choice->Config());
        }
    }
    RemoveFromQueue();
    SetupChoices(false);
    ShowExplanation(signal.onChoseText);
}

void ChoiceController::OnRemoveUpgradeFromList(const RemoveUpgradeFromList& signal) {
    // Weapon offers carry no values: a record without values must not take one of them off the list.
    if (signal.config == nullptr) {
        return;
    }
    const auto found = std::find_if(_upgradesList.begin(), _upgradesList.end(),
                                    [&](const ChoiceConfig* offer) { return offer->upgradeConfig == signal.config; });
    if (found != _upgradesList.end()) {
        _upgradesList.erase(found);
    }
}

void ChoiceController::RemoveFromQueue() {
    if (_queue > 0) {
        _queue -= 1;
        _choosingNow = false;
    }
}

void ChoiceController::SetupChoices(bool value) {
    if (_choosingNow) {
        return;
    }
    if (CanvasGroup* panel = _upgradesCanvasGroup.Get()) {
        _panelFade.Kill();
        _panelFade = UiTweens::Fade(*panel, value ? 1.0f : 0.0f, PanelFadeSeconds);
        panel->SetInteractable(value);
        panel->SetBlocksRaycasts(value);
    }
    // Hiding never draws: a request still waiting is brought up by PresentNextRequest once the taken
    // card has settled, so its cards are never dealt onto a panel that is fading out.
    if (!value || _queue == 0) {
        return;
    }

    FindPossibleUpgrades();
    if (_onlyOurUpgrades.empty()) {
        // Nothing left to offer: drop the request rather than pause the game behind an empty panel.
        Log::Warning("No upgrade to offer: request dropped");
        _queue -= 1;
        SetupChoices(false);
        return;
    }

    _choosingNow = true;
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(Pause{.value = true});
    }

    // Each card takes an offer no earlier card of this draw shows; picking among the entries not yet
    // shown is the same draw as re-drawing until a new one comes up, and it ends when the list is short.
    std::vector<const ChoiceConfig*> shown;
    RandomService& random = GetEngine().GetRandom();
    for (const Ref<Choice>& card : _choiceList) {
        Choice* choice = card.Get();
        if (choice == nullptr) {
            continue;
        }
        std::vector<const ChoiceConfig*> candidates;
        for (const ChoiceConfig* offer : _onlyOurUpgrades) {
            if (std::find(shown.begin(), shown.end(), offer) == shown.end()) {
                candidates.push_back(offer);
            }
        }
        if (candidates.empty()) {
            // Fewer distinct offers than cards: the extra cards stay off the panel.
            choice->SetupChoice(false, nullptr);
            choice->GetGameObject().SetActive(false);
            continue;
        }
        const ChoiceConfig* offer =
            candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        shown.push_back(offer);
        choice->GetGameObject().SetActive(true);
        choice->SetupChoice(true, offer);
    }
}

bool ChoiceController::PresentNextRequest() {
    if (_queue == 0 || _choosingNow) {
        return false;
    }
    SetupChoices(true);
    return _choosingNow;
}

void ChoiceController::FindPossibleUpgrades() {
    _onlyOurUpgrades.clear();
    std::vector<WeaponType> acceptedTypes;
    bool canEquip = false;
    if (const AttackHandler* hero = _attackHandler.Get()) {
        acceptedTypes = hero->ReturnPossibleWeaponTypes();
        canEquip = hero->CanEquipNewWeapon();
    }
    for (const ChoiceConfig* offer : _upgradesList) {
        if (offer->upgradeType != UpgradeType::Weapon) {
            _onlyOurUpgrades.push_back(offer);
            continue;
        }
        if (canEquip &&
            std::find(acceptedTypes.begin(), acceptedTypes.end(), offer->weaponType) != acceptedTypes.end()) {
            _onlyOurUpgrades.push_back(offer);
        }
    }
}

const ChoiceConfig* ChoiceController::ReturnUpgradeByPriority(UpgradePriority priority) {
    const auto collect = [this](UpgradePriority wanted) {
        std::vector<const ChoiceConfig*> found;
        for (const ChoiceConfig* offer : _upgradesList) {
            if (offer->UpgradePriority == wanted) {
                found.push_back(offer);
            }
        }
        return found;
    };
    std::vector<const ChoiceConfig*> matching = collect(priority);
    if (matching.empty() && priority == UpgradePriority::Medium) {
        matching = collect(UpgradePriority::Low);
    }
    if (matching.empty()) {
        return nullptr;
    }
    return matching[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(matching.size())))];
}

void ChoiceController::ShowExplanation(const std::string& text) {
    CanvasGroup* group = _explanationCanvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    if (Text* label = _explanationText.Get()) {
        label->SetText(text);
    }
    // A newer line restarts the two seconds rather than being cut short by the older line's fade-out.
    _explanationFade.Kill();
    _explanationHide.Kill();
    _explanationFade = UiTweens::Fade(*group, 1.0f, ExplanationFadeSeconds).SetEase(Ease::Linear);
    _explanationHide =
        UiTweens::Fade(*group, 0.0f, ExplanationFadeSeconds).SetDelay(ExplanationShowSeconds).SetEase(Ease::Linear);
}

} // namespace holdout

#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"
#include "game/base/UpgradePriority.h"

namespace holdout {

class AttackHandler;
class CanvasGroup;
class Choice;
class Text;
struct ChoiceConfig;
struct OnChose;
struct RemoveUpgradeFromList;
struct ShowChoiceUI;

// The row of upgrade cards a power-up pad opens. Each request draws one offer per card from the stage's
// offer list (weapons only while the hero can mount another of that kind), pauses the game until a card
// is taken, then shows the taken offer's explanation for a moment. A request that arrives while cards are
// up waits its turn and is shown once the current choice is made.
class ChoiceController : public InjectedMono {
    HOLDOUT_INJECTED(ChoiceController, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<ChoiceController>& t);
    static void Describe(TypeBuilder<ChoiceController>& t);

    // One offer of `priority` at random (Medium falls back to Low when the stage has no medium offer);
    // null when there is none to give.
    const ChoiceConfig* ReturnUpgradeByPriority(UpgradePriority priority);
    // Cards are up and waiting for a tap.
    bool ChoosingNow() const { return _choosingNow; }
    // The stage's offers still in play.
    const std::vector<const ChoiceConfig*>& UpgradesList() const { return _upgradesList; }
    // The offers the last draw could pick from.
    const std::vector<const ChoiceConfig*>& OnlyOurUpgrades() const { return _onlyOurUpgrades; }
    // Requests waiting, the one on screen included.
    int QueuedRequests() const { return _queue; }
    const std::vector<Ref<Choice>>& Cards() const { return _choiceList; }

    // Shows the cards for the oldest waiting request (`value` true), or hides the panel.
    void SetupChoices(bool value);
    // Called by a card once its taken-offer animation has ended: when another request waits, its cards
    // come up now (the game stays paused) and the answer is true; false lets the card resume the game.
    bool PresentNextRequest();
    // Fills the eligible list for a draw from the hero's free mounts.
    void FindPossibleUpgrades();

    // Editor values, for a panel built in code; set before it wakes.
    void SetUpgradesList(std::vector<const ChoiceConfig*> list) { _upgradesList = std::move(list); }
    void SetPanel(Ref<CanvasGroup> upgrades, Ref<CanvasGroup> explanation, Ref<Text> explanationText) {
        _upgradesCanvasGroup = upgrades;
        _explanationCanvasGroup = explanation;
        _explanationText = explanationText;
    }

protected:
    void OnSyncStart() override;

private:
    void OnShowChoiceUI(const ShowChoiceUI& signal);
    void OnOnChose(const OnChose& signal);
    void OnRemoveUpgradeFromList(const RemoveUpgradeFromList& signal);
    void RemoveFromQueue();
    void ShowExplanation(const std::string& text);
    AttackHandler* Hero();
    void SetUpgradeAssets(std::vector<AssetRef<ChoiceConfig>> configs);

    std::vector<const ChoiceConfig*> _upgradesList;
    std::vector<const ChoiceConfig*> _onlyOurUpgrades;
    std::vector<Ref<Choice>> _choiceList;
    int _queue = 0;
    bool _choosingNow = false;
    Ref<CanvasGroup> _upgradesCanvasGroup;
    Ref<CanvasGroup> _explanationCanvasGroup;
    Ref<Text> _explanationText;
    Ref<AttackHandler> _attackHandler;

    // The design fixes the timings: the panel fades in 0.2 s; the explanation line fades in 0.1 s, stays
    // 2 s and fades out in 0.1 s.
    static constexpr float PanelFadeSeconds = 0.2f;
    static constexpr float ExplanationFadeSeconds = 0.1f;
    static constexpr float ExplanationShowSeconds = 2.0f;

    TweenHandle _panelFade{};
    TweenHandle _explanationFade{};
    TweenHandle _explanationHide{};
};

} // namespace holdout

#include "game/economy/Choice.h"

#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/utils/HapticHandler.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/economy/ChoiceController.h"

namespace holdout {

void Choice::DescribeInjection(InjectionTable<Choice>& t) {
    t.Get(&Choice::_image).Get(&Choice::_button).Sub(&Choice::OnDisableChoiceButtons);
}

void Choice::Describe(TypeBuilder<Choice>& t) {
    t.Field("_icon", &Choice::_icon).Required();
    t.Field("_text", &Choice::_text).Required();
}

void Choice::SetupChoice(bool value, const ChoiceConfig* config) {
    _canClick = value && config != nullptr;
    if (Image* image = _image.Get()) {
        image->SetRaycastTarget(_canClick);
    }
    if (Button* button = _button.Get()) {
        button->SetInteractable(_canClick);
        if (button->ListenerCount() == 0) {
            button->AddListener([this] { OnClicked(); }, Ref<Object>(this));
        }
    }
    if (config != nullptr) {
        if (Image* icon = _icon.Get()) {
            icon->SetPicture(config->upgradeSprite);
        }
        if (Text* text = _text.Get()) {
            text->SetText(config->upgradeText);
        }
    }
    _choiceConfig = config;
    _held = false;
}

void Choice::OnDisableChoiceButtons(const DisableChoiceButtons& /*signal*/) {
    _canClick = false;
    if (Button* button = _button.Get()) {
        button->SetInteractable(false);
    }
}

void Choice::Update() {
    // The UI system clicks the button when the finger comes up over it (OnClicked); a press is seen
    // here as the button turning pressed, and a release elsewhere as the finger up while the card is held.
    const Button* button = _button.Get();
    if (!_held && button != nullptr && button->IsPressed()) {
        PointerDown();
    } else if (_held && !GetEngine().GetInput().GetPointer()) {
        PointerUp(false);
    }
}

void Choice::OnClicked() {
    if (!_held) {
        // A tap shorter than a frame: the press and the release came in one input step.
        PointerDown();
    }
    PointerUp(true);
}

void Choice::PointerDown() {
    if (!_canClick) {
        return;
    }
    _held = true;
    _scale.Kill();
    _scale = Tweens::Scale(GetEngine(), GetTransform(), PressedScale, PressSeconds);
}

void Choice::PointerUp(bool inside) {
    const bool wasHeld = std::exchange(_held, false);
    if (!_canClick || !wasHeld) {
        return;
    }
    _scale.Kill();
    if (!inside) {
        _scale = Tweens::Scale(GetEngine(), GetTransform(), 1.0f, CancelSeconds);
        return;
    }
    SignalBus* bus = _signalBus.Get();
    const ChoiceConfig* config = _choiceConfig;
    if (bus != nullptr) {
        bus->Fire(DisableChoiceButtons{});
        bus->Fire(HandleUpgrades{.ChoiceConfig = config, .HideParticles = false});
    }
    HapticHandler::SuccessHaptic(GetEngine());
    _scale = Tweens::Scale(GetEngine(), GetTransform(), 1.0f, ReleaseSeconds).OnComplete([this] { OnSettled(); });
}

void Choice::OnSettled() {
    // Another paid request waiting behind this one comes up now, with the game still paused; the
    // free-upgrade offer waits until the last of them is taken.
    if (auto* controller = GetGameObject().GetComponentInParent<ChoiceController>()) {
        if (controller->PresentNextRequest()) {
            return;
        }
    }
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(Pause{.value = false});
        bus->Fire(TriggerFreeUpgradeView{.show = true});
    }
}

} // namespace holdout

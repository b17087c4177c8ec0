#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Button;
class Image;
class Text;
struct ChoiceConfig;
struct DisableChoiceButtons;

// One upgrade card. A press lifts it; a release over the card takes its offer, a release elsewhere puts
// it back and takes nothing. The game resumes when the card has settled.
class Choice : public InjectedMono {
    HOLDOUT_INJECTED(Choice, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<Choice>& t);
    static void Describe(TypeBuilder<Choice>& t);

    const ChoiceConfig* Config() const { return _choiceConfig; }
    bool CanClick() const { return _canClick; }

    // Offers `config` on this card (`value` true) or leaves it locked.
    void SetupChoice(bool value, const ChoiceConfig* config);
    // The finger went down on the card.
    void PointerDown();
    // The finger came up, over the card (`inside`) or elsewhere.
    void PointerUp(bool inside);

    void Update() override;

    // Editor values, for a card built in code; set before it wakes.
    void SetParts(Ref<Image> icon, Ref<Text> text) {
        _icon = icon;
        _text = text;
    }

private:
    void OnDisableChoiceButtons(const DisableChoiceButtons& signal);
    void OnClicked();
    void OnSettled();

    Ref<Image> _image;
    Ref<Image> _icon;
    Ref<Text> _text;
    Ref<Button> _button;
    const ChoiceConfig* _choiceConfig = nullptr;
    bool _canClick = false;

    // The design fixes the card's answer to a tap: up to 1.2 times its size in 0.15 s on the press, back in
    // 0.15 s when the release misses it, back in 0.3 s when it is chosen.
    static constexpr float PressedScale = 1.2f;
    static constexpr float PressSeconds = 0.15f;
    static constexpr float CancelSeconds = 0.15f;
    static constexpr float ReleaseSeconds = 0.3f;

    // Tap tracking between the UI system's press and release.
    bool _held = false;
    bool _clicked = false;
    TweenHandle _scale{};
};

} // namespace holdout

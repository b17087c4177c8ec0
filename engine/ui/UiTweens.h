#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace holdout {

class CanvasGroup;
class Image;
class Text;

// Tweens of the UI's own values: fading a screen in and out, filling a bar, flashing a colour. Like the
// transform tweens, each reads its start value when it starts moving (after any delay), so a fade queued
// after another carries on from where that one left off; each is bound to its component and ends
// silently when the component's object is destroyed. The engine needs a TweenManager (std::logic_error
// otherwise).
class UiTweens {
public:
    UiTweens() = delete;

    // The group's alpha to `to`.
    static TweenHandle Fade(CanvasGroup& group, float to, float seconds);
    // The image's fill amount to `to` (0..1).
    static TweenHandle Fill(Image& image, float to, float seconds);
    static TweenHandle Color(Image& image, const holdout::Color& to, float seconds);
    static TweenHandle Color(Text& text, const holdout::Color& to, float seconds);
};

} // namespace holdout

#include "engine/ui/UiTweens.h"

#include <optional>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace holdout {

namespace {

// Lerp that lands on the end value exactly, so a finished fade reads 0 and not 1e-8.
template <typename T> T Blend(const T& from, const T& to, float p) {
    if (p >= 1.0f) {
        return to;
    }
    return math::Lerp(from, to, p);
}

// Drives `set` from the value `get` gives when the tween starts moving to `to`. The generic float tween
// supplies the eased progress; the start value is captured on its first step.
template <typename Owner, typename T, typename Get, typename Set>
TweenHandle From(Owner& owner, const T& to, float seconds, Get get, Set set) {
    return Tweens::Float(owner.GetEngine(), owner, 0.0f, 1.0f, seconds,
                         [&owner, to, get, set, from = std::optional<T>()](float p) mutable {
                             if (!from) {
                                 from = get(owner);
                             }
                             set(owner, Blend(*from, to, p));
                         });
}

} // namespace

TweenHandle UiTweens::Fade(CanvasGroup& group, float to, float seconds) {
    return From(
        group, to, seconds, [](const CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float alpha) { g.SetAlpha(alpha); });
}

TweenHandle UiTweens::Fill(Image& image, float to, float seconds) {
    return From(
        image, to, seconds, [](const Image& i) { return i.FillAmount(); },
        [](Image& i, float amount) { i.SetFillAmount(amount); });
}

TweenHandle UiTweens::Color(Image& image, const holdout::Color& to, float seconds) {
    return From(
        image, to, seconds, [](const Image& i) { return i.GetColor(); },
        [](Image& i, const holdout::Color& c) { i.SetColor(c); });
}

TweenHandle UiTweens::Color(Text& text, const holdout::Color& to, float seconds) {
    return From(
        text, to, seconds, [](const Text& t) { return t.GetColor(); },
        [](Text& t, const holdout::Color& c) { t.SetColor(c); });
}

} // namespace holdout

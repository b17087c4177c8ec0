#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace holdout {

// A coloured rectangle, optionally showing a picture, optionally only partly filled (health bars,
// cooldown dials). Blocks the pointer by default, so a panel's background keeps taps off the game.
class Image final : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Name of the picture to show; the renderer resolves it. Empty draws the plain colour.
    const std::string& Picture() const { return _picture; }
    void SetPicture(std::string name) { _picture = std::move(name); }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // 0..1 of the image shown; only used when the fill method is not None.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = math::Clamp01(amount); }
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top (bars grow upwards).
    // Radial360: 0 top, 1 right, 2 bottom, 3 left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    // Radial fills only.
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // The part of `full` a horizontal or vertical fill covers; the whole of it for the other methods
    // (a radial fill is a pie the renderer cuts itself).
    Rect FilledRect(const Rect& full) const;

private:
    Color _color{};
    std::string _picture;
    bool _preserveAspect = false;
    bool _raycastTarget = true;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
};

} // namespace holdout

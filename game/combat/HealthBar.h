#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/visual/IWorldBar.h"

namespace holdout {

class Transform;

// A world-space bar over the hero, a zombie, a boss or a building: the renderer draws it at the
// object's position raised by the vertical offset, filled by value over its maximum, while shown.
//
// Two ways to drive it. Owners that know their maximum from the start use SetMaxValue / UpdateValue,
// which keep the value inside 0..maximum. Owners whose maximum moves (healed past it, raised by an
// upgrade) use SaveFullHealth / UpdateHealthBar: a health above the recorded full value becomes the new
// full value, and a health below zero shows an empty bar, never an inverted one.
//
// An optional fill image (a transform whose x scale is the fill) follows the value too, and the bar's
// own object turns to face the main camera every physics tick unless told not to.
class HealthBar final : public Behaviour, public IWorldBar {
public:
    static void Describe(TypeBuilder<HealthBar>& t);

    // Also fills the bar: a new maximum starts full.
    void SetMaxValue(float v);
    // Clamped to 0..MaxValue.
    void UpdateValue(float v);
    void Show() { _shown = true; }
    void Hide() { _shown = false; }

    // Records the value that fills the bar. What the bar shows stays as it is until the next update, so
    // a fresh bar given its owner's full health still reads full.
    void SaveFullHealth(float value);
    // Grows the full value when `health` exceeds it; shows max(0, health / full value).
    void UpdateHealthBar(float health);

    float Value() const { return _value; }
    float MaxValue() const { return _maxValue; }
    bool IsShown() const { return _shown; }
    // 0..1; 0 for a bar without a maximum.
    float Fill() const;
    float VerticalOffset() const { return _verticalOffset; }
    bool LooksAtCamera() const { return _lookAt; }
    void SetLookAt(bool lookAt) { _lookAt = lookAt; }
    void SetImageTransform(Ref<Transform> image);

    // IWorldBar: what the renderer draws.
    bool BarShown() const override { return _shown; }
    float BarFill() const override { return Fill(); }
    float BarHeight() const override { return _verticalOffset; }

    void Start() override;
    void FixedUpdate() override;

private:
    void RefreshImage();

    float _maxValue = 1.0f;
    float _value = 1.0f;
    bool _shown = false;
    float _verticalOffset = 2.0f;
    bool _lookAt = true;
    Ref<Transform> _imageTransform;
    Ref<Transform> _camera;
};

} // namespace holdout

#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Behaviour.h"

namespace holdout {

// A world-space bar over the hero, a zombie, a boss or a building: the renderer draws it at the
// object's position raised by the vertical offset, filled by value over its maximum, while shown.
class HealthBar final : public Behaviour {
public:
    static void Describe(TypeBuilder<HealthBar>& t);

    // Also fills the bar: a new maximum starts full.
    void SetMaxValue(float v);
    // Clamped to 0..MaxValue.
    void UpdateValue(float v);
    void Show() { _shown = true; }
    void Hide() { _shown = false; }

    float Value() const { return _value; }
    float MaxValue() const { return _maxValue; }
    bool IsShown() const { return _shown; }
    // 0..1; 0 for a bar without a maximum.
    float Fill() const;
    float VerticalOffset() const { return _verticalOffset; }

private:
    float _maxValue = 1.0f;
    float _value = 1.0f;
    bool _shown = false;
    float _verticalOffset = 2.0f;
};

} // namespace holdout

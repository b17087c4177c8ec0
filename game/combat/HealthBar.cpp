#include "game/combat/HealthBar.h"

#include <algorithm>

namespace holdout {

void HealthBar::Describe(TypeBuilder<HealthBar>& t) {
    t.Field("_maxValue", &HealthBar::_maxValue).Min(0.0);
    t.Field("_value", &HealthBar::_value).Min(0.0);
    t.Field("_shown", &HealthBar::_shown);
    t.Field("_verticalOffset", &HealthBar::_verticalOffset).Range(-100.0, 100.0);
}

void HealthBar::SetMaxValue(float v) {
    _maxValue = std::max(v, 0.0f);
    _value = _maxValue;
}

void HealthBar::UpdateValue(float v) {
    _value = std::clamp(v, 0.0f, _maxValue);
}

float HealthBar::Fill() const {
    return _maxValue > 0.0f ? _value / _maxValue : 0.0f;
}

} // namespace holdout

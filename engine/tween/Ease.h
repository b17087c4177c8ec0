#pragma once

namespace holdout {

// Easing curves a tween can run on. Each maps progress 0..1 to eased progress that starts at exactly
// 0 and ends at exactly 1; OutBack overshoots past 1 on the way.
enum class Ease { Linear, InOutQuint, OutQuad, InQuad, InOutSine, OutBack };

// Eased progress for raw progress `t`; `t` is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

} // namespace holdout

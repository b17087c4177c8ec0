#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

namespace holdout {

float Evaluate(Ease ease, float t) {
    // The end points are pinned rather than left to the curve formulas, so a finished tween lands on
    // its target value bit for bit (cosf(pi) and friends are not exact).
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    using tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InOutQuint:
        return easing::quinticInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
        return easing::quadraticOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InQuad:
        return easing::quadraticInEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
        return easing::sinusoidalInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::OutBack:
        return easing::backOutEasing::run(t, 0.0f, 1.0f);
    }
    return t;
}

} // namespace holdout

#include "engine/ui/Image.h"

namespace holdout {

Rect Image::FilledRect(const Rect& full) const {
    Rect part = full;
    if (_fillMethod == FillMethod::Horizontal) {
        const float width = full.Width() * _fillAmount;
        if (_fillOrigin == 1) {
            part.min.x = full.max.x - width;
        } else {
            part.max.x = full.min.x + width;
        }
    } else if (_fillMethod == FillMethod::Vertical) {
        // Screen y grows downwards, so "from the bottom" keeps max.y and moves min.y.
        const float height = full.Height() * _fillAmount;
        if (_fillOrigin == 1) {
            part.max.y = full.min.y + height;
        } else {
            part.min.y = full.max.y - height;
        }
    }
    return part;
}

} // namespace holdout

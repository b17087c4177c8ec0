/*
 * Describes a shape to content and times its white flash. Flash only stores a start time and a
 * length; FlashAmount works out the whiteness from them whenever it is asked, so no per-frame
 * update is needed.
 */
#include "engine/visual/ShapeRenderer.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace holdout {

void ShapeRenderer::Describe(TypeBuilder<ShapeRenderer>& t) {
    t.Field("shape", &ShapeRenderer::_shape);
    t.Field("color", &ShapeRenderer::_color);
    t.Field("size", &ShapeRenderer::_size);
    t.Field("offset", &ShapeRenderer::_offset);
    t.Field("rotation", &ShapeRenderer::_rotation);
    t.Field("motion", &ShapeRenderer::_motion);
    t.Field("castShadow", &ShapeRenderer::_castShadow);
    t.Field("lit", &ShapeRenderer::_lit);
    t.Field("visible", &ShapeRenderer::_visible);
}

// A second call restarts the flash from full white. A negative length becomes 0, which FlashAmount
// reads as no flash.
void ShapeRenderer::Flash(float seconds) {
    _flashStart = GetEngine().GetTime().UnscaledTimeSinceStart();
    _flashSeconds = std::max(seconds, 0.0f);
}

float ShapeRenderer::FlashAmount(double unscaledNow) const {
    // The start time is -1 until the first Flash.
    if (_flashStart < 0.0 || _flashSeconds <= 0.0f) {
        return 0.0f;
    }
    const double elapsed = unscaledNow - _flashStart;
    if (elapsed < 0.0 || elapsed >= _flashSeconds) {
        return 0.0f;
    }
    // Fades linearly: 0.03 s into a 0.12 s flash gives 0.75.
    return 1.0f - static_cast<float>(elapsed / _flashSeconds);
}

} // namespace holdout

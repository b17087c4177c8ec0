/*
 * Lists the bar's state and styling for content, with the fill as the one value that goes through
 * accessors.
 */
#include "engine/visual/WorldBar.h"
#include "engine/content/TypeBuilder.h"

namespace holdout {

void WorldBar::Describe(TypeBuilder<WorldBar>& t) {
    t.Field("shown", &WorldBar::_shown);
    // Bound through SetFill, so a written value meets the same 0..1 clamp as one set from code.
    t.Property("fill", &WorldBar::BarFill, &WorldBar::SetFill).Range(0.0, 1.0);
    t.Field("height", &WorldBar::_height);
    t.Field("pixelSize", &WorldBar::_pixelSize);
    t.Field("fillColor", &WorldBar::_fillColor);
    t.Field("backColor", &WorldBar::_backColor);
    t.Field("caption", &WorldBar::_caption);
    t.Field("captionSize", &WorldBar::_captionSize).Min(0.0);
    t.Field("captionColor", &WorldBar::_captionColor);
}

} // namespace holdout

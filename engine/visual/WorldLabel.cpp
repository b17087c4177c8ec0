/*
 * Lists the label's text, look and placement for content; the lower limit on font size is declared
 * here, not in SetFontSize.
 */
#include "engine/visual/WorldLabel.h"
#include "engine/content/TypeBuilder.h"

namespace holdout {

void WorldLabel::Describe(TypeBuilder<WorldLabel>& t) {
    t.Field("text", &WorldLabel::_text);
    t.Field("color", &WorldLabel::_color);
    t.Field("fontSize", &WorldLabel::_fontSize).Min(0.0);
    t.Field("offset", &WorldLabel::_offset);
    t.Field("visible", &WorldLabel::_visible);
}

} // namespace holdout

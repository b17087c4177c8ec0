/*
 * Turns a text alignment into fractions across and down.
 */
#include "engine/ui/Text.h"

namespace holdout {

Vec2 Text::AlignmentFraction(TextAlignment alignment) {
    // Needs the enum's row-by-row order: BottomLeft is 6, so column 0, row 2, giving {0, 1}.
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

} // namespace holdout

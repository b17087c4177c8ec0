/*
 * Turns an alignment's place in the enum into rect fractions: BottomCenter, 7, gives (0.5, 1).
 */
#include "engine/ui/Text.h"

namespace holdout {

Vec2 Text::AlignmentFraction(TextAlignment alignment) {
    const int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

} // namespace holdout

#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace holdout {

class Scene;
class UiSystem;

// Where the upgrade cards are, as a player sees them: the cards that are up, offer something and would
// take a tap at their centre right now (the panel has faded in far enough to be hit).
class CardPicker {
public:
    CardPicker() = delete;

    // The centre of every tappable card, in the panel's order; empty when no choice is waiting.
    static std::vector<Vec2> TappableCards(Scene& scene, const UiSystem& ui);
    // A choice is waiting, whether or not its cards can be tapped yet.
    static bool ChoiceWaiting(Scene& scene);
};

} // namespace holdout

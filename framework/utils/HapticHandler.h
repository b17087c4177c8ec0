#pragma once

#include <string_view>

namespace holdout {

class Engine;

// The game's two vibration kinds, played through the engine's haptics (engine/platform/IHaptics.h) and
// only while the player's vibration switch is on.
class HapticHandler {
public:
    // The settings panel's switch: vibration is on unless this preference holds 1.
    static constexpr std::string_view HapticKey = "Haptic";

    static bool IsHapticOn(const Engine& engine);
    // Hero hit, helipad enabled.
    static void SmallHaptic(Engine& engine);
    // Upgrade chosen, helipad action.
    static void SuccessHaptic(Engine& engine);
};

} // namespace holdout

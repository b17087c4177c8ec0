#pragma once

#include "engine/platform/IHaptics.h"

namespace holdout {

// Desktops have no vibration motor: the patterns are written to the log instead, so a run shows when
// the player would have felt one. Light impacts come with every hit on the hero, so they stay at debug.
class LogHaptics final : public IHaptics {
public:
    void LightImpact() override;
    void Success() override;
};

} // namespace holdout

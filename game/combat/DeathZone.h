#pragma once

#include "engine/core/Behaviour.h"

namespace holdout {

// Marks a trigger volume that kills any zombie walking into it (pits, water, the edge of the stage).
// It does nothing itself; the zombie looks for it on the trigger it touched.
class DeathZone final : public Behaviour {};

} // namespace holdout

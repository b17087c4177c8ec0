#pragma once

#include "engine/core/Behaviour.h"

namespace holdout {

// Marks a pooled projectile object; the object also carries the projectile itself (an IBullet).
// Weapons keep their pools of these.
class Missile final : public Behaviour {};

} // namespace holdout

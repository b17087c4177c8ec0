#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The tower gun's weapon: the plain shot, with a spray of five sparks along the barrel. Nothing mounts
// it in a shooting module, so it never passes the player's buffs.
class Turret final : public Weapon {
public:
    static void Describe(TypeBuilder<Turret>& t);
    // The design fixes the tower gun's muzzle effect request at five particles.
    static constexpr int SparkCount = 5;

    void TriggerParticles() override;
};

} // namespace holdout

#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The hero's first weapon: the plain shot, with the shot flash.
class Pistol final : public Weapon {
public:
    static void Describe(TypeBuilder<Pistol>& t);
    void TriggerParticles() override;
};

} // namespace holdout

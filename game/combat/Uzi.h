#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The plain shot, with the shot flash.
class Uzi final : public Weapon {
public:
    static void Describe(TypeBuilder<Uzi>& t);
    void TriggerParticles() override;
};

} // namespace holdout

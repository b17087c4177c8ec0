#pragma once

#include "engine/content/TypeBuilder.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The plain shot, with the shot flash.
class AK47 final : public Weapon {
public:
    static void Describe(TypeBuilder<AK47>& t) { t.Inherit<Weapon>(); }
    void TriggerParticles() override;
};

} // namespace holdout

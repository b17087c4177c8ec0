#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The plain shot, with the shot flash.
class AK47 final : public Weapon {
public:
    static void Describe(TypeBuilder<AK47>& t);
    void TriggerParticles() override;
};

} // namespace holdout

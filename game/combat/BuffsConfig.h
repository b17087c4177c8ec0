#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "game/base/BuffTypes.h"

namespace holdout {

// The strength of one buff kind. Which numbers a kind reads: Impulse and Lighting `force` (the push,
// the lightning damage per enemy), the debuffs `damage` per tick and `duration` in seconds.
struct BuffProperty {
    BuffTypes type = BuffTypes::Piercing;
    // Kept for the editor; the game decides what is a debuff by its kind.
    bool isEnemyDebuff = false;
    int force = 0;
    int damage = 0;
    float duration = 0.0f;
    // Marks the stand-in returned for a kind the config lacks; never read from content.
    bool nullConfig = false;

    static void Describe(TypeBuilder<BuffProperty>& t);
};

// How strong every buff is: one entry per kind, shared by the bullets and the debuff ticker.
struct BuffsConfig {
    std::string id;
    std::vector<BuffProperty> buffProperties;

    // The first entry of `type`; a kind missing from the list acts with zero strength (no push, no
    // damage, no time).
    BuffProperty ReturnPropertyByType(BuffTypes type) const;

    static void Describe(TypeBuilder<BuffsConfig>& t);
};

} // namespace holdout

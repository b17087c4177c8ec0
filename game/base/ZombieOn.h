#pragma once

#include "engine/core/GameObject.h"
#include "game/base/IEnemy.h"

namespace holdout {

// The zombie on `object`, or null when the object holds none or holds a boss: grenades, the chain
// lightning and the help helicopter's gun hit zombies only.
inline IEnemy* ZombieOn(const GameObject& object) {
    auto* enemy = object.GetComponent<IEnemy>();
    return enemy != nullptr && !enemy->IsBoss() ? enemy : nullptr;
}

} // namespace holdout

#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// Identifies a zombie template for spawners, pools and wave lists.
enum class EnemyType : int {
    SlowZombie = 0,
    FastZombie = 1,
    SniperZombie = 2,
    FatZombie = 3,
    CollosalZombie = 4,
    CreepZombie = 5,
    TYPE2SlowZombie = 6,
    TYPE2FastZombie = 7,
    TYPE2CreepZombie = 8,
    TYPE2FatZombie = 9,
    TYPE2CollosalZombie = 10,
    BossFirst = 11,
    ClimbZombie = 12,
    RagdollZombie = 13,
    ThrowerZombie = 14,
    ClimbZombie2 = 15,
};

// Content names the types by their code names ("FastZombie"), so wave lists read as they are meant.
template <> struct EnumNames<EnemyType> {
    static constexpr std::array<std::string_view, 16> Names{
        "SlowZombie",       "FastZombie",     "SniperZombie",        "FatZombie",
        "CollosalZombie",   "CreepZombie",    "TYPE2SlowZombie",     "TYPE2FastZombie",
        "TYPE2CreepZombie", "TYPE2FatZombie", "TYPE2CollosalZombie", "BossFirst",
        "ClimbZombie",      "RagdollZombie",  "ThrowerZombie",       "ClimbZombie2",
    };
};

} // namespace holdout

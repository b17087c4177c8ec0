#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// The kinds of boss attack. The attack's animation trigger is the kind's name followed by the
// attack's number ("MeleeAttack2"), so the names are part of the animation content.
enum class BossAttackType : int {
    MeleeAttack = 0,
    RangeAttack = 1,
    BonusAttack = 2,
};

template <> struct EnumNames<BossAttackType> {
    static constexpr std::array<std::string_view, 3> Names{"MeleeAttack", "RangeAttack", "BonusAttack"};
};

} // namespace holdout

#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// A stat row on the skin properties panel.
enum class PropertyType : int {
    Health = 0,
    Damage = 1,
    Speed = 2,
    Armor = 3,
};

template <> struct EnumNames<PropertyType> {
    static constexpr std::array<std::string_view, 4> Names{"Health", "Damage", "Speed", "Armor"};
};

// The label a stat row shows. The game ships these texts as they are, Chinese and English mixed.
constexpr std::string_view PropertyLabel(PropertyType type) {
    switch (type) {
    case PropertyType::Health:
        return "生命值";
    case PropertyType::Damage:
        return "伤害";
    case PropertyType::Speed:
        return "速度";
    case PropertyType::Armor:
        return "Armour";
    }
    return {};
}

} // namespace holdout

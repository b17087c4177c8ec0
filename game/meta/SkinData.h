#pragma once

#include <vector>

#include "game/meta/PropertyType.h"

namespace holdout {

template <typename T> class TypeBuilder;

// The stats one skin gives.
struct SkinData {
    int Health = 0;
    int Damage = 0;
    int Speed = 0;
    int Armour = 0;

    struct StatRow {
        PropertyType type;
        int value;
    };
    // The rows of the skin panel: every stat that is not zero, in the order health, damage, speed,
    // armour. PropertyLabel gives each row's label.
    std::vector<StatRow> StatRows() const;

    static void Describe(TypeBuilder<SkinData>& t);
};

} // namespace holdout

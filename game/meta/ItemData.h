#pragma once

namespace holdout {

template <typename T> class TypeBuilder;

// The stats of one upgrade stage of an item.
struct ItemData {
    int Health = 0;
    int Damage = 0;
    int Speed = 0;
    int Armour = 0;
    // Money to reach the next stage.
    int UpgradeCost = 0;

    static void Describe(TypeBuilder<ItemData>& t);
};

} // namespace holdout

#pragma once

#include <string>
#include <vector>

#include "game/meta/ItemData.h"
#include "game/meta/ItemRarity.h"
#include "game/meta/ItemType.h"

namespace holdout {

// One piece of clothing of the catalogue. Owned items refer to it by `ID`.
struct InventoryItem {
    std::string Image{};
    std::string Name{};
    int ID = 0;
    ItemType itemType{};
    // Qualified because the member takes the enumeration's own name.
    holdout::ItemRarity ItemRarity{};
    // Index = upgrade stage, stage 0 first.
    std::vector<ItemData> itemData{};
};

} // namespace holdout

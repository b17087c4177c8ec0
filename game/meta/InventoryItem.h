#pragma once

#include <string>
#include <vector>

#include "game/base/ItemRarity.h"
#include "game/base/ItemType.h"
#include "game/meta/ItemData.h"

namespace holdout {

class RandomService;
template <typename T> class TypeBuilder;

// One piece of clothing of the catalogue. Owned items refer to it by `ID`.
struct InventoryItem {
    // The largest ID GenerateID hands out.
    static constexpr int MaxGeneratedID = 999'999'998;

    // Name of the picture the inventory shows.
    std::string Image{};
    std::string Name{};
    int ID = 0;
    ItemType itemType{};
    // Qualified because the member takes the enumeration's own name.
    holdout::ItemRarity ItemRarity{};
    // Index = upgrade stage, stage 0 first.
    std::vector<ItemData> itemData{};

    // Authoring helper: a fresh random ID from 0 to MaxGeneratedID. Uniqueness is the author's to check
    // (the catalogue test does).
    void GenerateID(RandomService& random);

    // The stats of an upgrade stage; null past the last authored stage, which then gives no stats.
    const holdout::ItemData* StageData(int stage) const;

    static void Describe(TypeBuilder<InventoryItem>& t);
};

} // namespace holdout

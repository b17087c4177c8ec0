/*
 * Draws random IDs, gives range-checked access to upgrade stages and registers the content fields,
 * marking all but `Image` and `Name` as required.
 */
#include "game/meta/InventoryItem.h"

#include <cstddef>

#include "engine/content/TypeBuilder.h"
#include "engine/core/RandomService.h"

namespace holdout {

void InventoryItem::GenerateID(RandomService& random) {
    // Range's upper end is exclusive.
    ID = random.Range(0, MaxGeneratedID + 1);
}

const holdout::ItemData* InventoryItem::StageData(int stage) const {
    // With three stages, 0 to 2 give a pointer into `itemData`, while -1 and 3 give null. The
    // pointer is valid only while the vector keeps its storage.
    if (stage < 0 || static_cast<std::size_t>(stage) >= itemData.size()) {
        return nullptr;
    }
    return &itemData[static_cast<std::size_t>(stage)];
}

void InventoryItem::Describe(TypeBuilder<InventoryItem>& t) {
    t.Field("Image", &InventoryItem::Image);
    t.Field("Name", &InventoryItem::Name);
    t.Field("ID", &InventoryItem::ID).Required();
    t.Field("itemType", &InventoryItem::itemType).Required();
    t.Field("ItemRarity", &InventoryItem::ItemRarity).Required();
    t.Field("itemData", &InventoryItem::itemData).Required();
}

} // namespace holdout

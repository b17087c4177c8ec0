/*
 * Lets a catalogue entry add itself to the player's saved items, and binds its clothing asset from
 * content.
 */
#include "game/base/Item.h"

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilder.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveSystem.h"

namespace holdout {

bool Item::TakeObject(SaveSystem& saveSystem) const {
    if (ItemData == nullptr) {
        return false;
    }
    // Added at stage 0 and not worn. True also comes back when the ID is already owned.
    return saveSystem.AddNewObject(SaveType::Items, ItemData->ID, 0, false);
}

bool Item::TakeObject(Scene& scene) const {
    SaveSystem* saveSystem = SaveSystem::Instance(scene);
    return saveSystem != nullptr && TakeObject(*saveSystem);
}

void Item::SetItemData(const AssetRef<InventoryItem>& itemData) {
    // Just the plain pointer is kept, so the asset must outlive this entry.
    ItemData = itemData.Get();
}

void Item::Describe(TypeBuilder<Item>& t) {
    t.Property("ItemData", &Item::SetItemData).Required();
}

} // namespace holdout

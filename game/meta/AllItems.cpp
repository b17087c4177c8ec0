/*
 * Finds a catalogue entry by a linear scan: entries with no item behind them are skipped, and
 * among duplicate IDs the earliest wins.
 */
#include "game/meta/AllItems.h"

#include "engine/content/TypeBuilder.h"
#include "game/meta/InventoryItem.h"

namespace holdout {

const Item* AllItems::Find(int ID) const {
    for (const Item& item : allItems) {
        if (item.ItemData != nullptr && item.ItemData->ID == ID) {
            return &item;
        }
    }
    return nullptr;
}

void AllItems::Describe(TypeBuilder<AllItems>& t) {
    t.Field("allItems", &AllItems::allItems);
}

} // namespace holdout

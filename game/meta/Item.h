#pragma once

namespace holdout {

struct InventoryItem;

// A catalogue entry as the item lists pass it around.
struct Item {
    const InventoryItem* ItemData = nullptr;
};

} // namespace holdout

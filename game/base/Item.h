#pragma once

namespace holdout {

struct InventoryItem;
class SaveSystem;
class Scene;
template <typename A> class AssetRef;
template <typename T> class TypeBuilder;

// A catalogue entry as the item lists pass it around. The pointer reaches into the content database,
// which outlives every scene, so it never dangles while the game runs.
struct Item {
    const InventoryItem* ItemData = nullptr;

    // Adds the item to the owned items at stage 0, not equipped; an item already owned stays as it is.
    // False when nothing could be added: no item behind the entry, no save system, or an unreadable save.
    bool TakeObject(SaveSystem& saveSystem) const;
    // The same through the scene's save system.
    bool TakeObject(Scene& scene) const;

    // How content sets `ItemData`: by the id of an InventoryItem asset.
    void SetItemData(const AssetRef<InventoryItem>& itemData);
    static void Describe(TypeBuilder<Item>& t);

    // The same catalogue entry.
    bool operator==(const Item&) const = default;
};

} // namespace holdout

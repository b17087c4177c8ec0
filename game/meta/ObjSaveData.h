#pragma once

namespace holdout {

// One owned item as the save keeps it.
struct ObjSaveData {
    // The catalogue item's ID.
    int ID = 0;
    // Upgrade stage: an index into the item's per-stage data.
    int Stage = 0;
    bool Equiped = false;

    bool operator==(const ObjSaveData&) const = default;
};

} // namespace holdout

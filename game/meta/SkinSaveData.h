#pragma once

namespace holdout {

// One owned skin as the save keeps it.
struct SkinSaveData {
    // The catalogue skin's ID.
    int ID = 0;
    bool Equiped = false;

    bool operator==(const SkinSaveData&) const = default;
};

} // namespace holdout

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/meta/SkinSaveData.h"

namespace holdout {

// The owned skins, in the order they were added.
struct SkinsContainer {
    std::vector<SkinSaveData> data{};

    // The stored text: {"data":[{"ID":0,"Equiped":true}]}. Empty text is an empty list. Throws
    // SaveDataError when the text is not such a list.
    static SkinsContainer FromJson(std::string_view text);
    // Compact, members in the order above; what FromJson reads back to an equal container.
    std::string ToJson() const;

    // Appends the skin unless one with this ID is owned; an equipped skin first unequips every owned
    // one, so at most one is equipped afterwards. True if appended.
    bool Add(int ID, bool equipped);
    // Removes the first entry with this ID and flag. True if one was removed.
    bool RemoveFirst(int ID, bool equipped);
    // The first equipped skin's ID, else 0 (the default skin).
    int EquippedID() const;

    bool operator==(const SkinsContainer&) const = default;
};

} // namespace holdout

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/meta/ObjSaveData.h"

namespace holdout {

// The owned items, in the order they were added (a changed entry is removed and added again, so it
// moves to the end).
struct ObjContainer {
    std::vector<ObjSaveData> data{};

    // The stored text: {"data":[{"ID":3,"Stage":0,"Equiped":false}]}. Empty text is an empty list.
    // Throws SaveDataError when the text is not such a list.
    static ObjContainer FromJson(std::string_view text);
    // Compact, members in the order above; what FromJson reads back to an equal container.
    std::string ToJson() const;

    // Appends the entry unless one with this ID is already owned, at whatever stage. True if appended.
    bool Add(int ID, int stage, bool equipped);
    // Removes the first entry equal in all three values. True if one was removed.
    bool RemoveFirst(int ID, int stage, bool equipped);

    bool operator==(const ObjContainer&) const = default;
};

} // namespace holdout

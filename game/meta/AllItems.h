#pragma once

#include <vector>

#include "game/base/Item.h"

namespace holdout {

template <typename T> class TypeBuilder;

// The whole item catalogue, in the order lookups walk it.
struct AllItems {
    std::vector<Item> allItems{};

    // The first entry whose item has this ID; null when none has.
    const Item* Find(int ID) const;

    static void Describe(TypeBuilder<AllItems>& t);
};

} // namespace holdout

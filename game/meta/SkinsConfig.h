#pragma once

#include <vector>

#include "game/meta/Skin.h"

namespace holdout {

template <typename T> class TypeBuilder;

// The whole skin catalogue, in the order lookups walk it.
struct SkinsConfig {
    std::vector<Skin> skins{};

    // The first skin with this ID; null when none has.
    const Skin* Find(int ID) const;

    static void Describe(TypeBuilder<SkinsConfig>& t);
};

} // namespace holdout

#pragma once

#include <cstdint>

#include "framework/save/DataSource.h"

namespace holdout {

// What the background writer sees of a store: how many changes it has had, and a copy of its contents.
// Both may be called from the writer's thread while the owner keeps changing the store.
class ISavableContainer {
public:
    virtual ~ISavableContainer() = default;

    virtual std::uint64_t SavedTimes() const = 0;
    // A copy in which every section's count, keys and values come from the same moment.
    virtual ::holdout::DataSource DataSource() const = 0;
};

} // namespace holdout

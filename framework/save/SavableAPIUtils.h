#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/save/DataSource.h"
#include "framework/save/IByteReader.h"

namespace holdout {

// The one body behind the store's seven typed Save/Delete/Get families and the loader's sections.
class SavableAPIUtils {
public:
    // Reads `count` values. `capacityLimit` bounds the up-front reservation: a count read off disk must
    // not make us reserve more entries than the remaining bytes could possibly hold.
    template <typename T>
    static std::vector<T> Create(IByteReader<T>& reader, std::uint16_t count, std::size_t capacityLimit) {
        std::vector<T> values;
        values.reserve(std::min<std::size_t>(count, capacityLimit));
        for (std::uint16_t i = 0; i < count; ++i) {
            if (!reader.IsAbleToRead()) {
                // A reader past the end stays there, so every remaining value is the past-the-end one.
                values.resize(count, reader.Read());
                break;
            }
            values.push_back(reader.Read());
        }
        return values;
    }

    // Overwrites the first entry with `id`, or appends a new one. False (and nothing changed) when the
    // key is new and the section already holds the most entries its 16-bit count can describe.
    template <typename T> static bool Update(DataSource& data, std::uint16_t id, T value) {
        using Section = DataSourceSection<T>;
        auto& ids = data.*Section::Ids;
        auto& values = data.*Section::Values;
        std::size_t index = Find(ids, id);
        if (index < ids.size()) {
            values[index] = std::move(value);
            return true;
        }
        if (ids.size() >= DataSource::MaxEntriesPerSection) {
            return false;
        }
        ids.push_back(id);
        values.push_back(std::move(value));
        data.*Section::Count = static_cast<std::uint16_t>(ids.size());
        return true;
    }

    // Removes the entry with `id`; false when there was none.
    template <typename T> static bool Delete(DataSource& data, std::uint16_t id) {
        using Section = DataSourceSection<T>;
        auto& ids = data.*Section::Ids;
        auto& values = data.*Section::Values;
        std::size_t index = Find(ids, id);
        if (index >= ids.size()) {
            return false;
        }
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
        data.*Section::Count = static_cast<std::uint16_t>(ids.size());
        return true;
    }

    // The stored value, or `defaultValue` after inserting it (when there is room) so later reads and
    // the next write see it.
    template <typename T> static T GetValue(DataSource& data, std::uint16_t id, const T& defaultValue) {
        using Section = DataSourceSection<T>;
        const auto& ids = data.*Section::Ids;
        std::size_t index = Find(ids, id);
        if (index < ids.size()) {
            return (data.*Section::Values)[index];
        }
        Update<T>(data, id, defaultValue);
        return defaultValue;
    }

private:
    static std::size_t Find(const std::vector<std::uint16_t>& ids, std::uint16_t id) {
        return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
};

} // namespace holdout

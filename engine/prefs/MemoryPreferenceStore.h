#pragma once

#include <functional>
#include <map>

#include "engine/prefs/IPreferenceStore.h"

namespace holdout {

// A preference store that lives and dies with the object: for unit tests and for runs that must leave
// nothing behind.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::vector<PreferenceEntry> AllEntries() const override;

private:
    using Value = std::variant<int, std::string>;

    void Set(std::string_view key, Value value);

    // Transparent comparison so lookups by string_view need no temporary string. std::string's ordering
    // compares bytes as unsigned, which is the same order SQLite's BINARY collation gives.
    std::map<std::string, Value, std::less<>> _entries;
};

} // namespace holdout

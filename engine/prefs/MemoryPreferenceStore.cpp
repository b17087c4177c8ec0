/*
 * Keeps preferences in one sorted map whose values hold either an int or a string. Both setters go
 * through Set, which replaces whatever the key held, its type included. The getters look the key
 * up and fall back to the caller's default.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <utility>

namespace holdout {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = _entries.find(key);
    if (found == _entries.end()) {
        return defaultValue;
    }
    // A key that holds a string reads here like a missing one: after SetString("volume", "7"),
    // GetInt("volume", 3) gives 3, while HasKey still says true.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _entries.find(key);
    if (found == _entries.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        _entries.erase(found);
    }
}

void MemoryPreferenceStore::DeleteAll() {
    _entries.clear();
}

// Copies the entries out in key order, so later writes to the store don't change the returned
// list.
std::vector<PreferenceEntry> MemoryPreferenceStore::AllEntries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(_entries.size());
    for (const auto& [key, value] : _entries) {
        entries.push_back(PreferenceEntry{key, value});
    }
    return entries;
}

void MemoryPreferenceStore::Set(std::string_view key, Value value) {
    // std::map has no heterogeneous insert_or_assign before C++26, so look up first to avoid building a key
    // string on every overwrite.
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        // Assigning the whole variant lets an int take the place of a string.
        found->second = std::move(value);
    } else {
        _entries.emplace(std::string(key), std::move(value));
    }
}

} // namespace holdout

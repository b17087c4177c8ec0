#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace holdout {

// One stored key with whatever it currently holds.
struct PreferenceEntry {
    std::string key;
    std::variant<int, std::string> value;

    bool operator==(const PreferenceEntry&) const = default;
};

// The game's memory between runs: progress, purse, settings and the JSON-encoded inventory, as string keys
// holding either an integer or a string.
//
// A key has one slot. Setting an integer where a string was (or the reverse) replaces it, and reading a key
// as the other type gives the caller's default, exactly as if the key were missing. Keys are arbitrary byte
// strings: quotes, spaces, braces, embedded NULs and the empty key are all ordinary keys, and "A" is not "a".
//
// Every Set/Delete is durable when it returns; the game writes at the moment of each change and relies on it.
// Stores are used from one thread.
//
// Implementations repeat the defaults below on their overrides, so a call reads the same whether it goes
// through this interface or through the concrete store.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every key and its value, in byte order of the keys (what `holdout --dump-prefs` prints).
    virtual std::vector<PreferenceEntry> AllEntries() const = 0;

protected:
    IPreferenceStore() = default;
    IPreferenceStore(const IPreferenceStore&) = default;
    IPreferenceStore(IPreferenceStore&&) = default;
    IPreferenceStore& operator=(const IPreferenceStore&) = default;
    IPreferenceStore& operator=(IPreferenceStore&&) = default;
};

} // namespace holdout

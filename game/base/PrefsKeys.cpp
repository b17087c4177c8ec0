/*
 * Turns catalogue rows into stored preference names and back. Reads and writes of fixed keys hand
 * the row's name straight to the store, while a read of a numbered key builds its name with Format
 * first. Lookup goes the other way, testing a stored name against the rows of All in order. No
 * state is kept here; the caller supplies the store.
 */
#include "game/base/PrefsKeys.h"

#include <cctype>

#include "engine/prefs/IPreferenceStore.h"

namespace holdout {
namespace {

constexpr std::string_view Placeholder = "{0}";

// Compares each pair of rows at compile time. Lookup returns the first match, so a repeated name
// would hide the later row.
constexpr bool NamesAreUnique() {
    for (std::size_t i = 0; i < PrefsKeys::All.size(); ++i) {
        for (std::size_t j = i + 1; j < PrefsKeys::All.size(); ++j) {
            if (PrefsKeys::All[i].name == PrefsKeys::All[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NamesAreUnique(), "two catalogue rows share a key name");

// What Format writes for a number: an optional minus and decimal digits without leading zeros.
bool IsFormattedNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    // A lone "0" passes but "03" does not, because std::to_string never pads.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

bool Matches(const PrefKeyInfo& key, std::string_view storedName) {
    if (!key.IsNumbered()) {
        return key.name == storedName;
    }
    const std::size_t at = key.name.find(Placeholder);
    const std::string_view before = key.name.substr(0, at);
    const std::string_view after = key.name.substr(at + Placeholder.size());
    // The size test leaves at least one character for the number and keeps the two ends from
    // overlapping: "stage3Unlocked" has 14 characters, one more than "stage" (5) and "Unlocked"
    // (8) together.
    if (storedName.size() <= before.size() + after.size() || !storedName.starts_with(before) ||
        !storedName.ends_with(after)) {
        return false;
    }
    return IsFormattedNumber(storedName.substr(before.size(), storedName.size() - before.size() - after.size()));
}

} // namespace

// Joins the text on both sides of the placeholder around the number, so "level{0}_waves" with 3
// gives "level3_waves". The NumberedPrefKey constructor guarantees that the placeholder is found.
std::string PrefsKeys::Format(const NumberedPrefKey& key, int number) {
    const std::size_t at = key.name.find(Placeholder);
    std::string name(key.name.substr(0, at));
    name += std::to_string(number);
    name += key.name.substr(at + Placeholder.size());
    return name;
}

int PrefsKeys::GetInt(const IPreferenceStore& preferences, const PrefKey& key) {
    return preferences.GetInt(key.name, key.defaultValue);
}

int PrefsKeys::GetInt(const IPreferenceStore& preferences, const NumberedPrefKey& key, int number) {
    return preferences.GetInt(Format(key, number), key.defaultValue);
}

std::string PrefsKeys::GetString(const IPreferenceStore& preferences, const StringPrefKey& key) {
    return preferences.GetString(key.name, "");
}

void PrefsKeys::SetInt(IPreferenceStore& preferences, const PrefKey& key, int value) {
    preferences.SetInt(key.name, value);
}

void PrefsKeys::SetString(IPreferenceStore& preferences, const StringPrefKey& key, std::string_view value) {
    preferences.SetString(key.name, value);
}

const PrefKeyInfo* PrefsKeys::Lookup(std::string_view storedName) {
    for (const PrefKeyInfo& key : All) {
        if (Matches(key, storedName)) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace holdout

/*
 * Translates between key enumerators and the names scripts use, both ways, through one
 * compile-time table whose positions are the enumerators' values. Static assertions tie chosen
 * positions to their names, so the build stops when the two lists drift apart.
 */
#include "engine/input/Key.h"

#include <array>

namespace holdout {

namespace {

// Indexed by the enumerator's value, so the order here must follow the enumeration.
// clang-format off
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};
// clang-format on

constexpr std::string_view NameAt(Key key) {
    return KeyNames[static_cast<std::size_t>(key)];
}
// A missing or extra name shifts all that follow it, so checking where groups begin and the last
// key catches it: Digit0 must sit at 26, right after the letters.
static_assert(NameAt(Key::Digit0) == "0" && NameAt(Key::F1) == "F1" && NameAt(Key::UpArrow) == "UpArrow" &&
                  NameAt(Key::Delete) == "Delete" && NameAt(Key::RightAlt) == "RightAlt",
              "key names out of step with the enumeration");

} // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value cast from outside the enumeration, such as 64, gives an empty name instead of
    // reading past the table.
    return index < KeyCount ? KeyNames[index] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < KeyCount; ++i) {
        if (KeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

} // namespace holdout

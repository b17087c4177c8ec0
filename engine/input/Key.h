#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace holdout {

// The keys the game reads. On a phone there are none; on desktop they are developer shortcuts, so the set is
// small and named after what is printed on the key, not after a platform's scancodes.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};
// clang-format on

inline constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::RightAlt) + 1;

// The name input scripts use: "A".."Z", "0".."9", "F1".."F12", then the enumerator's own name ("UpArrow",
// "LeftShift", "Delete"). Names are case-sensitive so a script reads the same everywhere it is replayed.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

} // namespace holdout

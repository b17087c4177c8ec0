#pragma once

#include <concepts>
#include <type_traits>

namespace holdout {

// The empty marker every signal record carries. Records stay plain aggregates (so they can be written
// `UpdateWave{.wave = 3}`), and declare themselves with `using Signal = ISignal;` rather than deriving,
// which would make every designated initializer warn about the unnamed base.
struct ISignal {};

template <typename T>
concept SignalRecord = std::same_as<typename T::Signal, ISignal> && std::is_copy_constructible_v<T>;

} // namespace holdout

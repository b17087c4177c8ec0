#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace holdout {

// Names of an enum's values, in value order (the first name is value 0, and so on), so content can say
// "Runner" instead of 1. Specialise next to the enum:
//
//     template <> struct EnumNames<ZombieType> {
//         static constexpr std::array<std::string_view, 3> Names{"Walker", "Runner", "Crawler"};
//     };
template <typename E> struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::Names.size() } -> std::convertible_to<std::size_t>;
};

template <NamedEnum E> constexpr std::size_t EnumCount() {
    return EnumNames<E>::Names.size();
}

// Empty for a value outside the list.
template <NamedEnum E> constexpr std::string_view EnumToName(E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < EnumCount<E>() ? std::string_view(EnumNames<E>::Names[index]) : std::string_view();
}

template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
        if (std::string_view(EnumNames<E>::Names[i]) == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

} // namespace holdout

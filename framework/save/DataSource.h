#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace holdout {

// Everything a savable store holds, one section per value type. For every type the count, the key
// array and the value array agree in length, keys are unique and entries keep insertion order. The
// counts are 16 bits wide on disk, so a section holds at most 65,535 entries.
struct DataSource {
    std::uint16_t CountInts = 0;
    std::uint16_t CountUInts = 0;
    std::uint16_t CountLong = 0;
    std::uint16_t CountULong = 0;
    std::uint16_t CountFloat = 0;
    std::uint16_t CountDouble = 0;
    std::uint16_t CountString = 0;

    std::vector<std::uint16_t> IntIds;
    std::vector<std::int32_t> Ints;
    std::vector<std::uint16_t> UIntIds;
    std::vector<std::uint32_t> UInts;
    std::vector<std::uint16_t> LongIds;
    std::vector<std::int64_t> Longs;
    std::vector<std::uint16_t> ULongIds;
    std::vector<std::uint64_t> ULongs;
    std::vector<std::uint16_t> FloatIds;
    std::vector<float> Floats;
    std::vector<std::uint16_t> DoubleIds;
    std::vector<double> Doubles;
    std::vector<std::uint16_t> StringIds;
    std::vector<std::string> Strings;

    static constexpr std::size_t MaxEntriesPerSection = 0xFFFF;

    bool operator==(const DataSource&) const = default;
};

// The three fields of one section, so the store's helpers can have one body for all seven types.
template <typename T> struct DataSourceSection;

template <> struct DataSourceSection<std::int32_t> {
    static constexpr auto Count = &DataSource::CountInts;
    static constexpr auto Ids = &DataSource::IntIds;
    static constexpr auto Values = &DataSource::Ints;
    static constexpr const char* Name = "int";
};
template <> struct DataSourceSection<std::uint32_t> {
    static constexpr auto Count = &DataSource::CountUInts;
    static constexpr auto Ids = &DataSource::UIntIds;
    static constexpr auto Values = &DataSource::UInts;
    static constexpr const char* Name = "uint";
};
template <> struct DataSourceSection<std::int64_t> {
    static constexpr auto Count = &DataSource::CountLong;
    static constexpr auto Ids = &DataSource::LongIds;
    static constexpr auto Values = &DataSource::Longs;
    static constexpr const char* Name = "long";
};
template <> struct DataSourceSection<std::uint64_t> {
    static constexpr auto Count = &DataSource::CountULong;
    static constexpr auto Ids = &DataSource::ULongIds;
    static constexpr auto Values = &DataSource::ULongs;
    static constexpr const char* Name = "ulong";
};
template <> struct DataSourceSection<float> {
    static constexpr auto Count = &DataSource::CountFloat;
    static constexpr auto Ids = &DataSource::FloatIds;
    static constexpr auto Values = &DataSource::Floats;
    static constexpr const char* Name = "float";
};
template <> struct DataSourceSection<double> {
    static constexpr auto Count = &DataSource::CountDouble;
    static constexpr auto Ids = &DataSource::DoubleIds;
    static constexpr auto Values = &DataSource::Doubles;
    static constexpr const char* Name = "double";
};
template <> struct DataSourceSection<std::string> {
    static constexpr auto Count = &DataSource::CountString;
    static constexpr auto Ids = &DataSource::StringIds;
    static constexpr auto Values = &DataSource::Strings;
    static constexpr const char* Name = "string";
};

// Calls `visit(std::type_identity<T>{})` for every section type in file order.
template <typename Visit> void ForEachSectionType(Visit&& visit) {
    visit(std::type_identity<std::int32_t>{});
    visit(std::type_identity<std::uint32_t>{});
    visit(std::type_identity<std::int64_t>{});
    visit(std::type_identity<std::uint64_t>{});
    visit(std::type_identity<float>{});
    visit(std::type_identity<double>{});
    visit(std::type_identity<std::string>{});
}

} // namespace holdout

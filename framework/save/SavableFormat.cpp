#include "framework/save/SavableFormat.h"

#include <bit>
#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "framework/save/BinaryReader.h"
#include "framework/save/NumberReader.h"
#include "framework/save/SavableAPIUtils.h"
#include "framework/save/StringReader.h"

namespace holdout {
namespace {

template <typename T> using ReaderFor = std::conditional_t<std::is_same_v<T, std::string>, StringReader, NumberReader<T>>;

// The fewest bytes one value can take on disk, to bound what a section's count may make us reserve.
template <typename T> constexpr std::size_t SmallestEncoding() {
    if constexpr (std::is_same_v<T, std::string>) {
        return 1;
    } else {
        return sizeof(T);
    }
}

template <typename T> void AppendNumber(std::vector<std::uint8_t>& out, T value) {
    if constexpr (std::floating_point<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        AppendNumber(out, std::bit_cast<Bits>(value));
    } else {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
}

void AppendString(std::vector<std::uint8_t>& out, const std::string& text) {
    if (text.size() > StringReader::MaxLength) {
        throw std::logic_error(fmt::format("a string of {} bytes is too long to save", text.size()));
    }
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        out.push_back(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length != 0);
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

DataSource SavableFormat::Read(std::span<const std::uint8_t> bytes) {
    BinaryReader source(bytes);
    UShortReader keys(source);
    DataSource data;
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        ReaderFor<T> values(source);
        std::uint16_t count = keys.Read();
        data.*Section::Values = SavableAPIUtils::Create<T>(values, count, source.Remaining() / SmallestEncoding<T>());
        data.*Section::Ids = SavableAPIUtils::Create<std::uint16_t>(keys, count, source.Remaining() / 2);
        data.*Section::Count = count;
    });
    return data;
}

std::vector<std::uint8_t> SavableFormat::Write(const DataSource& data) {
    std::vector<std::uint8_t> out;
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        std::uint16_t count = data.*Section::Count;
        const auto& ids = data.*Section::Ids;
        const auto& values = data.*Section::Values;
        if (ids.size() != count || values.size() != count) {
            throw std::logic_error(fmt::format("inconsistent {} section: count {}, {} keys, {} values", Section::Name,
                                               count, ids.size(), values.size()));
        }
        AppendNumber(out, count);
        for (const T& value : values) {
            if constexpr (std::is_same_v<T, std::string>) {
                AppendString(out, value);
            } else {
                AppendNumber(out, value);
            }
        }
        for (std::uint16_t id : ids) {
            AppendNumber(out, id);
        }
    });
    return out;
}

} // namespace holdout

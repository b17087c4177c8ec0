/*
 * Converts a DataSource to the store's file bytes and back. Read and Write both walk the sections
 * through ForEachSectionType, which keeps their section order the same. Write takes two passes:
 * the first checks each section and adds up the exact size, the second fills a buffer of that size
 * through BufferWriter. BufferWriter does no bounds checks, so SectionSize and its methods have to
 * change together.
 */
#include "framework/save/SavableFormat.h"

#include <bit>
#include <concepts>
#include <cstring>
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

template <typename T>
using ReaderFor = std::conditional_t<std::is_same_v<T, std::string>, StringReader, NumberReader<T>>;

// The fewest bytes one value can take on disk, to bound what a section's count may make us reserve.
template <typename T> constexpr std::size_t SmallestEncoding() {
    if constexpr (std::is_same_v<T, std::string>) {
        // Even an empty string takes one byte, its zero length.
        return 1;
    } else {
        return sizeof(T);
    }
}

// Each prefix byte carries seven bits: length 127 needs one byte, 128 needs two and 16384 needs
// three.
std::size_t LengthPrefixSize(std::size_t length) {
    std::size_t size = 1;
    for (; length >= 0x80; length >>= 7) {
        ++size;
    }
    return size;
}

// The encoded size of one section, so the writer fills one buffer of the right size.
template <typename T> std::size_t SectionSize(const std::vector<T>& values) {
    // Two bytes of count plus two per key, taking the number of keys from the values; Write checks
    // beforehand that both match. Three i32 entries come to 2 + 6 + 12 = 20 bytes.
    std::size_t size = 2 + values.size() * 2;
    if constexpr (std::is_same_v<T, std::string>) {
        for (const std::string& text : values) {
            size += LengthPrefixSize(text.size()) + text.size();
        }
    } else {
        size += values.size() * sizeof(T);
    }
    return size;
}

// A bare cursor into a vector that must already have its final size and must not reallocate while
// this is in use.
class BufferWriter {
public:
    explicit BufferWriter(std::vector<std::uint8_t>& out) : _at(out.data()) {}

    template <typename T> void Number(T value) {
        if constexpr (std::floating_point<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            // Floats are written as their bit pattern through the integer branch, so negative zero
            // and NaN bits survive unchanged.
            Number(std::bit_cast<Bits>(value));
        } else if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(_at, &value, sizeof(T));
            _at += sizeof(T);
        } else {
            // Emits the lowest byte first whatever the host's order: 0x0102 is written as 02 01.
            auto bits = static_cast<std::make_unsigned_t<T>>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                *_at++ = static_cast<std::uint8_t>(bits >> (8 * i));
            }
        }
    }

    void String(const std::string& text) {
        std::size_t length = text.size();
        // Low seven bits first, with the top bit set while more follow: 300 becomes AC 02.
        while (length >= 0x80) {
            *_at++ = static_cast<std::uint8_t>((length & 0x7F) | 0x80);
            length >>= 7;
        }
        *_at++ = static_cast<std::uint8_t>(length);
        std::memcpy(_at, text.data(), text.size());
        _at += text.size();
    }

private:
    std::uint8_t* _at;
};

} // namespace

DataSource SavableFormat::Read(std::span<const std::uint8_t> bytes) {
    BinaryReader source(bytes);
    UShortReader keys(source);
    DataSource data;
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        // The value and key readers share one source, so each continues where the other stopped.
        ReaderFor<T> values(source);
        std::uint16_t count = keys.Read();
        // The limit caps only the reservation: a count of 65535 with 8 bytes left reserves two i32
        // values. Create still pads a cut-off section to count entries, so count, keys and values
        // agree and a later Write accepts them.
        data.*Section::Values = SavableAPIUtils::Create<T>(values, count, source.Remaining() / SmallestEncoding<T>());
        data.*Section::Ids = SavableAPIUtils::Create<std::uint16_t>(keys, count, source.Remaining() / 2);
        data.*Section::Count = count;
    });
    return data;
}

std::vector<std::uint8_t> SavableFormat::Write(const DataSource& data) {
    std::size_t size = 0;
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        std::uint16_t count = data.*Section::Count;
        const auto& ids = data.*Section::Ids;
        const auto& values = data.*Section::Values;
        // Besides guarding the file, this keeps the second pass inside the buffer, whose size was
        // worked out from the values alone.
        if (ids.size() != count || values.size() != count) {
            throw std::logic_error(fmt::format("inconsistent {} section: count {}, {} keys, {} values", Section::Name,
                                               count, ids.size(), values.size()));
        }
        if constexpr (std::is_same_v<T, std::string>) {
            for (const std::string& text : values) {
                // StringReader rejects longer lengths, so a file holding such a string could not
                // be opened again.
                if (text.size() > StringReader::MaxLength) {
                    throw std::logic_error(fmt::format("a string of {} bytes is too long to save", text.size()));
                }
            }
        }
        size += SectionSize(values);
    });

    std::vector<std::uint8_t> out(size);
    BufferWriter writer(out);
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        writer.Number(data.*Section::Count);
        for (const T& value : data.*Section::Values) {
            if constexpr (std::is_same_v<T, std::string>) {
                writer.String(value);
            } else {
                writer.Number(value);
            }
        }
        for (std::uint16_t id : data.*Section::Ids) {
            writer.Number(id);
        }
    });
    return out;
}

} // namespace holdout

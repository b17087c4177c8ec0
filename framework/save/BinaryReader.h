#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace holdout {

// A cursor over the loaded bytes, shared by the typed readers. Numbers are little-endian whatever
// the host is.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _bytes.size() - _position; }

    std::uint8_t ReadByte();
    // Throws SavableFormatError when fewer than `count` bytes remain.
    std::string ReadString(std::size_t count);

    // T is an integer or float; the caller has checked that sizeof(T) bytes remain.
    template <typename T> T ReadNumber() {
        if constexpr (std::floating_point<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            return std::bit_cast<T>(ReadNumber<Bits>());
        } else if constexpr (std::endian::native == std::endian::little) {
            T value;
            std::memcpy(&value, _bytes.data() + _position, sizeof(T));
            _position += sizeof(T);
            return value;
        } else {
            using Unsigned = std::make_unsigned_t<T>;
            Unsigned value = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                value |= static_cast<Unsigned>(static_cast<Unsigned>(_bytes[_position + i]) << (8 * i));
            }
            _position += sizeof(T);
            return static_cast<T>(value);
        }
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

} // namespace holdout

/*
 * Bounds-checked reads of single bytes and counted strings; both throw before the cursor moves, so
 * a failed read leaves the position unchanged.
 */
#include "framework/save/BinaryReader.h"

#include <fmt/format.h>

#include "framework/save/SavableFormatError.h"

namespace holdout {

std::uint8_t BinaryReader::ReadByte() {
    if (Remaining() < 1) {
        throw SavableFormatError(fmt::format("unexpected end of data at byte {}", _position));
    }
    return _bytes[_position++];
}

std::string BinaryReader::ReadString(std::size_t count) {
    // Compares with what is left rather than adding to _position, so a huge count cannot wrap
    // around.
    if (count > Remaining()) {
        throw SavableFormatError(fmt::format("a string of {} bytes at byte {} runs past the end of the data ({} bytes)",
                                             count, _position, _bytes.size()));
    }
    std::string text(reinterpret_cast<const char*>(_bytes.data() + _position), count);
    _position += count;
    return text;
}

} // namespace holdout

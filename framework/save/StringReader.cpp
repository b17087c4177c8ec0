/*
 * Decodes a length-prefixed string from a shared BinaryReader, with ReadLength checking the prefix
 * before ReadString uses it.
 */
#include "framework/save/StringReader.h"

#include <fmt/format.h>

#include "framework/save/SavableFormatError.h"

namespace holdout {

std::string StringReader::Read() {
    if (!IsAbleToRead()) {
        return {};
    }
    std::uint32_t length = ReadLength();
    return _source.ReadString(length);
}

std::uint32_t StringReader::ReadLength() {
    std::size_t start = _source.Position();
    std::uint64_t length = 0;
    // At most five groups of seven bits; a longer or larger prefix is not a length anyone wrote.
    for (int group = 0; group < 5; ++group) {
        if (_source.Remaining() == 0) {
            throw SavableFormatError(fmt::format("the string length at byte {} runs past the end of the data", start));
        }
        std::uint8_t byte = _source.ReadByte();
        // Lowest group first: AC 02 gives 44 + (2 << 7) = 300. The fifth group reaches bit 34, so
        // 64 bits are needed for the range check to see an oversized length.
        length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0) {
            if (length > MaxLength) {
                // Leaves the loop for the malformed-length throw below.
                break;
            }
            return static_cast<std::uint32_t>(length);
        }
    }
    throw SavableFormatError(fmt::format("malformed string length at byte {}", start));
}

} // namespace holdout

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/save/DataSource.h"

namespace holdout {

// The store's file: seven sections (i32, u32, i64, u64, f32, f64, string), each a u16 count, that many
// values, then that many u16 keys. Little-endian; strings are a LEB128 byte length and UTF-8 bytes.
class SavableFormat {
public:
    // Loads bytes the way old files need: a number that does not fit in what is left reads 0 and a
    // string reads empty, so a short file loads what it has; bytes after the last section are ignored.
    // Throws SavableFormatError for a string length that is malformed or runs past the end.
    static DataSource Read(std::span<const std::uint8_t> bytes);

    // Throws std::logic_error when a section's count, keys and values disagree: such a snapshot must
    // never reach the disk.
    static std::vector<std::uint8_t> Write(const DataSource& data);
};

} // namespace holdout

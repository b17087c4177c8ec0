#pragma once

#include <cstdint>
#include <string>

#include "framework/save/BinaryReader.h"
#include "framework/save/IByteReader.h"

namespace holdout {

// Reads a string stored as its byte length (unsigned LEB128) and that many UTF-8 bytes. With no byte
// left it reads the empty string; a length that is malformed or claims more bytes than remain throws
// SavableFormatError, before anything is allocated for it.
class StringReader final : public IByteReader<std::string> {
public:
    // Lengths are 31-bit on disk, as the format's first writers could not store more.
    static constexpr std::uint32_t MaxLength = 0x7FFFFFFF;

    explicit StringReader(BinaryReader& source) : _source(source) {}

    std::string Read() override;
    bool IsAbleToRead() const override { return _source.Remaining() >= 1; }

private:
    std::uint32_t ReadLength();

    BinaryReader& _source;
};

} // namespace holdout

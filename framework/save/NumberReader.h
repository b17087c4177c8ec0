/*
 * Adapts a BinaryReader to the typed IByteReader interface for fixed-size numbers. Readers built
 * on the same source share its cursor, so the order of Read calls decides which bytes each one
 * gets.
 */
#pragma once

#include <cstdint>

#include "framework/save/BinaryReader.h"
#include "framework/save/IByteReader.h"

namespace holdout {

// Reads a fixed-size little-endian number; past the end it reads 0.
template <typename T> class NumberReader final : public IByteReader<T> {
public:
    explicit NumberReader(BinaryReader& source) : _source(source) {}

    // With 3 bytes left, a 4-byte read gives 0 and those 3 bytes stay unread.
    T Read() override { return IsAbleToRead() ? _source.ReadNumber<T>() : T{}; }
    bool IsAbleToRead() const override { return _source.Remaining() >= sizeof(T); }

private:
    BinaryReader& _source;
};

using UShortReader = NumberReader<std::uint16_t>;
using IntReader = NumberReader<std::int32_t>;
using UIntReader = NumberReader<std::uint32_t>;
using LongReader = NumberReader<std::int64_t>;
using ULongReader = NumberReader<std::uint64_t>;
using FloatReader = NumberReader<float>;
using DoubleReader = NumberReader<double>;

} // namespace holdout

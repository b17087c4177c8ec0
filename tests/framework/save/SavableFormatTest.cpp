/*
 * Pins the save format from both sides: stores built in memory are written and compared with
 * literal bytes, and hand-made bytes are read back into stores. The expected layout has seven
 * sections in a fixed order (int, uint, long, ulong, float, double, string), each with a two-byte
 * little-endian count, then its values, then its two-byte keys. Input that stops early must load
 * with the rest read as zero, but a string length that overruns the data must throw.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/SavableAPIUtils.h"
#include "framework/save/SavableFormat.h"
#include "framework/save/SavableFormatError.h"
#include "tests/framework/save/SaveBytes.h"

namespace holdout {
namespace {

using test::Hex;
using test::Zeros;
using test::operator+;
using Bytes = std::vector<std::uint8_t>;

// Fills the store through Update, so the count, keys and values of a section agree as the writer
// demands. T has to be named at the call, because it cannot be deduced from nested braces such as
// {{5, 100}}.
template <typename T> DataSource With(std::initializer_list<std::pair<std::uint16_t, T>> entries) {
    DataSource data;
    for (const auto& [id, value] : entries) {
        SavableAPIUtils::Update<T>(data, id, value);
    }
    return data;
}

// One store and its one exact encoding; the test checks the pair in both directions.
struct ExactCase {
    const char* name;
    DataSource data;
    Bytes bytes;
};

// In "int 5 = 100" the bytes are count 01 00, value 64 00 00 00, key 05 00, then twelve zeros for
// the six empty counts that follow. Leading zeros in the other cases are the empty counts of
// earlier sections: ulong has three sections before it and three after, hence six zero bytes on
// each side.
TEST(SavableFormatTest, WritesAndReadsTheExactBytesOfEachSection) {
    const std::vector<ExactCase> cases = {
        {"empty store", DataSource{}, Zeros(14)},
        {"int 5 = 100", With<std::int32_t>({{5, 100}}), Hex("01 00 64 00 00 00 05 00") + Zeros(12)},
        {"values come before keys", With<std::int32_t>({{1, -1}, {2, 2}}),
         Hex("02 00 FF FF FF FF 02 00 00 00 01 00 02 00") + Zeros(12)},
        {"uint", With<std::uint32_t>({{0x0102, 0xFFFFFFFE}}), Zeros(2) + Hex("01 00 FE FF FF FF 02 01") + Zeros(10)},
        {"long", With<std::int64_t>({{3, -2}}), Zeros(4) + Hex("01 00 FE FF FF FF FF FF FF FF 03 00") + Zeros(8)},
        {"ulong", With<std::uint64_t>({{4, 0x0102030405060708}}),
         Zeros(6) + Hex("01 00 08 07 06 05 04 03 02 01 04 00") + Zeros(6)},
        {"float", With<float>({{6, 1.5f}}), Zeros(8) + Hex("01 00 00 00 C0 3F 06 00") + Zeros(4)},
        {"double", With<double>({{7, -2.0}}), Zeros(10) + Hex("01 00 00 00 00 00 00 00 00 C0 07 00") + Zeros(2)},
        {"utf-8 string", With<std::string>({{9, "h\xC3\xA9"}}), Zeros(12) + Hex("01 00 03 68 C3 A9 09 00")},
        {"empty string", With<std::string>({{1, ""}}), Zeros(12) + Hex("01 00 00 01 00")},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SavableFormat::Write(c.data), c.bytes);
        EXPECT_EQ(SavableFormat::Read(c.bytes), c.data);
    }
}

// Each prefix byte carries seven bits, lowest first, and its high bit says that another byte
// follows. For 300 the low seven bits are 44 (2C), which becomes AC with the high bit set, and the
// remaining 2 gives 02. The lengths sit on both sides of the steps from one to two and from two to
// three bytes.
TEST(SavableFormatTest, StringLengthsAreLeb128) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    for (const Case& c : {Case{127, Hex("7F")}, Case{128, Hex("80 01")}, Case{300, Hex("AC 02")},
                          Case{16383, Hex("FF 7F")}, Case{16384, Hex("80 80 01")}}) {
        SCOPED_TRACE(c.length);
        DataSource data = With<std::string>({{2, std::string(c.length, 'z')}});
        Bytes bytes = SavableFormat::Write(data);
        // The 14 is the seven section counts and the last 2 is the key. The string count is the
        // final one, so the prefix starts at byte 14.
        ASSERT_EQ(bytes.size(), 14 + c.prefix.size() + c.length + 2);
        EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.begin() + 14 + static_cast<std::ptrdiff_t>(c.prefix.size())),
                  c.prefix);
        EXPECT_EQ(SavableFormat::Read(bytes), data);
    }
}

TEST(SavableFormatTest, ExtremeValuesSurviveTheRoundTrip) {
    DataSource data;
    SavableAPIUtils::Update<std::int32_t>(data, 0, std::numeric_limits<std::int32_t>::min());
    SavableAPIUtils::Update<std::int32_t>(data, 0xFFFF, std::numeric_limits<std::int32_t>::max());
    SavableAPIUtils::Update<std::uint32_t>(data, 1, std::numeric_limits<std::uint32_t>::max());
    SavableAPIUtils::Update<std::int64_t>(data, 2, std::numeric_limits<std::int64_t>::min());
    SavableAPIUtils::Update<std::uint64_t>(data, 3, std::numeric_limits<std::uint64_t>::max());
    SavableAPIUtils::Update<float>(data, 4, std::numeric_limits<float>::denorm_min());
    SavableAPIUtils::Update<float>(data, 5, -std::numeric_limits<float>::infinity());
    SavableAPIUtils::Update<double>(data, 6, -0.0);
    SavableAPIUtils::Update<double>(data, 7, std::numeric_limits<double>::max());
    // The explicit length keeps the text after the embedded nul; without it the string would end
    // at "nul".
    SavableAPIUtils::Update<std::string>(data, 8, std::string("nul\0inside", 10));

    DataSource loaded = SavableFormat::Read(SavableFormat::Write(data));

    EXPECT_EQ(loaded, data);
    // -0.0 == 0.0 is true, so comparing the stores cannot reveal a lost sign. Key 6 was the first
    // double added, so it sits at index 0.
    EXPECT_TRUE(std::signbit(loaded.Doubles[0]));
}

TEST(SavableFormatTest, ShortFilesLoadWhatTheyHoldAndReadTheRestAsZero) {
    struct Case {
        const char* name;
        Bytes bytes;
        DataSource expected;
    };
    // A count is believed even when nothing follows it: 01 00 alone gives one entry whose value
    // and key both read as 0.
    DataSource oneZeroInt = With<std::int32_t>({{0, 0}});
    DataSource zeroIntUnderKey100 = With<std::int32_t>({{100, 0}});
    const std::vector<Case> cases = {
        {"no bytes", {}, DataSource{}},
        {"one byte: no room for a count", Hex("07"), DataSource{}},
        {"a count and nothing else", Hex("01 00"), oneZeroInt},
        // The value does not fit, reads 0 without moving, and the key takes those two bytes.
        {"half a value", Hex("01 00 64 00"), zeroIntUnderKey100},
        {"a value ending at the last byte", Hex("01 00 64 00 00 00"), With<std::int32_t>({{0, 100}})},
        {"only a complete first section", Hex("01 00 64 00 00 00 05 00"), With<std::int32_t>({{5, 100}})},
        {"a string count and nothing else", Zeros(12) + Hex("01 00"), With<std::string>({{0, ""}})},
        {"bytes after the last section", Zeros(14) + Hex("DE AD BE EF"), DataSource{}},
        {"an older file padded with zeros", Hex("01 00 64 00 00 00 05 00") + Zeros(40), With<std::int32_t>({{5, 100}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SavableFormat::Read(c.bytes), c.expected);
    }
}

// Every section's reader must accept a value that ends exactly at the end of the data.
TEST(SavableFormatTest, EachTypeReadsAValueEndingAtTheLastByte) {
    struct Case {
        const char* name;
        // Number of empty two-byte counts written behind the tested section, which the test cuts
        // off. For int, the 20 written bytes lose 2 for the key and 12 for six counts, leaving 6:
        // the count and a value that ends at the last byte.
        int sectionsAfter;
        DataSource data;
    };
    const std::vector<Case> cases = {
        {"int", 6, With<std::int32_t>({{0, -5}})},       {"uint", 5, With<std::uint32_t>({{0, 5}})},
        {"long", 4, With<std::int64_t>({{0, -5}})},      {"ulong", 3, With<std::uint64_t>({{0, 5}})},
        {"float", 2, With<float>({{0, 2.5f}})},          {"double", 1, With<double>({{0, 2.5}})},
        {"string", 0, With<std::string>({{0, "tail"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = SavableFormat::Write(c.data);
        // Cut the key (key 0 reads back as 0 anyway) and the empty counts after this section.
        bytes.resize(bytes.size() - 2 - 2 * static_cast<std::size_t>(c.sectionsAfter));
        EXPECT_EQ(SavableFormat::Read(bytes), c.data);
    }
}

// FF FF claims 65535 ints, but the data holds only the first, 2A or 42. The missing values and
// keys become zeros and the list still has its full claimed size. Nothing is left for the later
// counts, so those sections come out empty.
TEST(SavableFormatTest, ACountLargerThanTheDataHoldsReadsZerosAndEmptiesLaterSections) {
    DataSource loaded = SavableFormat::Read(Hex("FF FF 2A 00 00 00"));

    ASSERT_EQ(loaded.CountInts, 0xFFFF);
    ASSERT_EQ(loaded.Ints.size(), 0xFFFFu);
    EXPECT_EQ(loaded.Ints[0], 42);
    EXPECT_EQ(loaded.Ints[1], 0);
    EXPECT_EQ(loaded.IntIds[0xFFFE], 0);
    EXPECT_EQ(loaded.CountUInts + loaded.CountLong + loaded.CountULong + loaded.CountFloat + loaded.CountDouble +
                  loaded.CountString,
              0);
}

// The offsets in the messages count from the start of the file. The string count ends at byte 14,
// so a one-byte prefix puts the text at byte 15. In the two-string case, byte 14 is a length, 15
// the letter, 16 the second length, and the missing 9 bytes would start at 17. FF FF FF FF 07 is
// 28 bits plus 3, the largest length allowed; a last byte of 0F would need 32 bits.
TEST(SavableFormatTest, AStringLengthThatRunsPastTheEndIsAnError) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"prefix cut off", Zeros(12) + Hex("01 00 80"), "string length at byte 14 runs past the end"},
        {"longer than the rest", Zeros(12) + Hex("01 00 05 61 62"), "5 bytes at byte 15 runs past the end"},
        {"the second string", Zeros(12) + Hex("02 00 01 61 09 61"), "9 bytes at byte 17"},
        // Must fail before anything is allocated for the claimed 2 GiB.
        {"claims 2 GiB", Zeros(12) + Hex("01 00 FF FF FF FF 07 61"), "2147483647 bytes"},
        {"more than five prefix bytes", Zeros(12) + Hex("01 00 80 80 80 80 80 00"), "malformed string length"},
        {"more than 31 bits", Zeros(12) + Hex("01 00 FF FF FF FF 0F"), "malformed string length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SavableFormat::Read(c.bytes);
            // Reached only when Read returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const SavableFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Both directions of disagreement must throw instead of producing bytes: a count of 1 with no
// entries at all, and a count and key left behind after the values were cleared.
TEST(SavableFormatTest, RefusesToWriteASectionWhoseCountDisagreesWithItsEntries) {
    DataSource countWithoutEntries;
    countWithoutEntries.CountInts = 1;
    DataSource keysWithoutValues = With<std::string>({{1, "a"}});
    keysWithoutValues.Strings.clear();

    EXPECT_THROW(SavableFormat::Write(countWithoutEntries), std::logic_error);
    EXPECT_THROW(SavableFormat::Write(keysWithoutValues), std::logic_error);
}

} // namespace
} // namespace holdout

/*
 * Tests the key-value store from opening to disposal, against a file held in memory. Operations
 * common to all value types run as typed tests: a small adapter binds each type to its save, get
 * and delete methods, and a pair of sample values supplies the data. The remaining tests cover
 * what differs by type, the bytes that reach the file, and stores that cannot be opened or have no
 * room left. The writer's interval is far longer than a test, so a store has to be disposed of or
 * destroyed before its file is examined.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/SavableAPI.h"
#include "framework/save/SavableFormat.h"
#include "tests/framework/save/MemoryFile.h"
#include "tests/framework/save/SaveBytes.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using test::Hex;
using test::MemoryFile;
using test::Zeros;
using test::operator+;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* Path = "/saves/timers.bin";

// The writer never wakes on its own in these tests: what reaches the file is what Dispose flushes.
constexpr std::chrono::hours Never{1};

class SavableAPITest : public ::testing::Test {
protected:
    // A failed open is recorded here with the store's own error text, so a test that expects
    // success shows the cause.
    std::unique_ptr<SavableAPI> Open() {
        SavableOpenResult result = SavableAPI::Open({Path}, file, Never);
        EXPECT_TRUE(result.Store) << result.Error;
        return std::move(result.Store);
    }
    // Decodes what was flushed, not what the store holds in memory. A file that was never written
    // is passed on as no bytes.
    DataSource OnDisk() const { return SavableFormat::Read(file->Content(Path).value_or(Bytes{})); }

    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
};

// One row per value type: the store's three operations for it and two distinct values.
template <typename T, auto SaveOp, auto GetOp, auto DeleteOp> struct Ops {
    using Value = T;
    static void Save(SavableAPI& s, std::uint16_t id, T v) { (s.*SaveOp)(id, v); }
    // GetFloat returns a double, so the cast brings the result back to the stored type. Widening a
    // float and narrowing it again loses nothing, which keeps exact comparison valid.
    static T Get(SavableAPI& s, std::uint16_t id, T fallback) { return static_cast<T>((s.*GetOp)(id, fallback)); }
    static void Delete(SavableAPI& s, std::uint16_t id) { (s.*DeleteOp)(id); }
    static const std::vector<std::uint16_t>& Ids(const DataSource& d) { return d.*DataSourceSection<T>::Ids; }
    static const std::vector<T>& Values(const DataSource& d) { return d.*DataSourceSection<T>::Values; }
};

using IntOps = Ops<std::int32_t, &SavableAPI::SaveInt, &SavableAPI::GetInt, &SavableAPI::DeleteInt>;
using UIntOps = Ops<std::uint32_t, &SavableAPI::SaveUInt, &SavableAPI::GetUInt, &SavableAPI::DeleteUInt>;
using LongOps = Ops<std::int64_t, &SavableAPI::SaveLong, &SavableAPI::GetLong, &SavableAPI::DeleteLong>;
using ULongOps = Ops<std::uint64_t, &SavableAPI::SaveULong, &SavableAPI::GetULong, &SavableAPI::DeleteULong>;
using FloatOps = Ops<float, &SavableAPI::SaveFloat, &SavableAPI::GetFloat, &SavableAPI::DeleteFloat>;
using DoubleOps = Ops<double, &SavableAPI::SaveDouble, &SavableAPI::GetDouble, &SavableAPI::DeleteDouble>;
using StringOps = Ops<std::string, &SavableAPI::SaveString, &SavableAPI::GetString, &SavableAPI::DeleteString>;

// Declared without a body on purpose of use: each tested type needs its own specialization of
// both, or the build fails at link time.
template <typename T> T First();
template <typename T> T Second();
template <> std::int32_t First() {
    return -7;
}
template <> std::int32_t Second() {
    return std::numeric_limits<std::int32_t>::max();
}
template <> std::uint32_t First() {
    return 7;
}
template <> std::uint32_t Second() {
    return std::numeric_limits<std::uint32_t>::max();
}
// Needs more than 32 bits, so a value cut to an int on its way through the store would be noticed.
template <> std::int64_t First() {
    return -(std::int64_t{1} << 40);
}
template <> std::int64_t Second() {
    return std::numeric_limits<std::int64_t>::min();
}
template <> std::uint64_t First() {
    return 7;
}
template <> std::uint64_t Second() {
    return std::numeric_limits<std::uint64_t>::max();
}
template <> float First() {
    return -0.25f;
}
// Close to the top of the float range, which ends near 3.4e38.
template <> float Second() {
    return 3.0e38f;
}
// Has no exact binary form, so a detour through float would change it and fail the comparison.
template <> double First() {
    return 0.1;
}
template <> double Second() {
    return -1.0e300;
}
template <> std::string First() {
    return "first";
}
// The two escaped bytes form one UTF-8 character, so this text has more bytes than characters and
// must be stored by byte length.
template <> std::string Second() {
    return "zweite \xC3\xA9tape";
}

template <typename O> class SavableAPIEveryTypeTest : public SavableAPITest {
protected:
    using T = typename O::Value;
    // The typed tests reach these through "this->" because the base class depends on the template
    // parameter and plain names would not be looked up there.
    T a = First<T>();
    T b = Second<T>();
};

using AllTypes = ::testing::Types<IntOps, UIntOps, LongOps, ULongOps, FloatOps, DoubleOps, StringOps>;
TYPED_TEST_SUITE(SavableAPIEveryTypeTest, AllTypes);

TYPED_TEST(SavableAPIEveryTypeTest, SaveOverwritesInPlaceAndAppendsNewKeys) {
    auto store = this->Open();
    TypeParam::Save(*store, 10, this->a);
    TypeParam::Save(*store, 20, this->a);
    TypeParam::Save(*store, 10, this->b);

    DataSource data = store->DataSource();
    EXPECT_EQ(TypeParam::Ids(data), (std::vector<std::uint16_t>{10, 20}));
    // Key 10 keeps the first position and now holds b, while key 20 still holds a. The overwrite
    // counts like any other save, which makes 3.
    EXPECT_EQ(TypeParam::Values(data), (std::vector{this->b, this->a}));
    EXPECT_EQ(TypeParam::Get(*store, 10, this->a), this->b);
    EXPECT_EQ(store->SavedTimes(), 3u);
}

TYPED_TEST(SavableAPIEveryTypeTest, DeleteRemovesTheEntryAndCountsAsAChangeEvenWhenAbsent) {
    auto store = this->Open();
    TypeParam::Save(*store, 1, this->a);
    TypeParam::Save(*store, 2, this->b);
    TypeParam::Save(*store, 3, this->a);

    TypeParam::Delete(*store, 2);
    DataSource afterDelete = store->DataSource();
    EXPECT_EQ(TypeParam::Ids(afterDelete), (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(TypeParam::Values(afterDelete), (std::vector{this->a, this->a}));
    // Three saves and one delete make 4. The repeated delete below raises it to 5 although the
    // data stays equal.
    EXPECT_EQ(store->SavedTimes(), 4u);

    TypeParam::Delete(*store, 2);
    EXPECT_EQ(store->DataSource(), afterDelete);
    EXPECT_EQ(store->SavedTimes(), 5u);
    EXPECT_EQ(TypeParam::Get(*store, 2, this->b), this->b);
}

TYPED_TEST(SavableAPIEveryTypeTest, GetOfAMissingKeyKeepsTheDefaultWithoutCountingAChange) {
    auto store = this->Open();

    EXPECT_EQ(TypeParam::Get(*store, 7, this->a), this->a);
    // The first call stored its default under key 7, so this call finds a and ignores the
    // different default it is given.
    EXPECT_EQ(TypeParam::Get(*store, 7, this->b), this->a);

    EXPECT_EQ(TypeParam::Ids(store->DataSource()), (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(store->SavedTimes(), 0u);
}

TYPED_TEST(SavableAPIEveryTypeTest, ValuesSurviveClosingAndReopening) {
    auto store = this->Open();
    TypeParam::Save(*store, 1, this->a);
    // The largest key 16 bits can hold, so the top of the key range is covered too.
    TypeParam::Save(*store, 0xFFFF, this->b);
    // Destroying the store is what flushes it here. It must happen before the reopen, which would
    // otherwise find no file.
    store.reset();

    auto reopened = this->Open();
    EXPECT_EQ(TypeParam::Get(*reopened, 1, this->b), this->a);
    EXPECT_EQ(TypeParam::Get(*reopened, 0xFFFF, this->a), this->b);
}

TEST_F(SavableAPITest, EachTypeHasItsOwnKeySpace) {
    auto store = Open();
    store->SaveInt(1, 5);
    store->SaveString(1, "five");
    store->SaveDouble(1, 5.5);

    store->DeleteInt(1);

    EXPECT_EQ(store->GetInt(1, -1), -1);
    EXPECT_EQ(store->GetString(1, ""), "five");
    EXPECT_EQ(store->GetDouble(1, 0.0), 5.5);
}

TEST_F(SavableAPITest, GetFloatWidensTheStoredSinglePrecisionValue) {
    auto store = Open();
    store->SaveFloat(1, 0.1f);

    EXPECT_EQ(store->GetFloat(1, 0.0f), static_cast<double>(0.1f));
    // The nearest float to 0.1 is about 0.1000000015, and widening it to double does not restore
    // the lost digits.
    EXPECT_NE(store->GetFloat(1, 0.0f), 0.1);
}

TEST_F(SavableAPITest, GetAllIdsOfStringListsTheStringKeysInEntryOrder) {
    auto store = Open();
    store->SaveString(30, "a");
    store->SaveString(10, "b");
    store->SaveInt(99, 1);
    // Asking for a missing key adds it, so the list becomes 30, 10, 20. Overwriting 30 does not
    // move it, and deleting 10 leaves 30, 20.
    store->GetString(20, "default");
    store->SaveString(30, "overwritten");
    store->DeleteString(10);

    EXPECT_EQ(store->GetAllIdsOfString(), (std::vector<std::uint16_t>{30, 20}));
}

TEST_F(SavableAPITest, OpensTheDocumentedBytes) {
    file->Put(Path, Hex("01 00 64 00 00 00 05 00") + Zeros(12));

    auto store = Open();

    EXPECT_EQ(store->GetInt(5, 0), 100);
    // Loading entries from the file does not count as changing them.
    EXPECT_EQ(store->SavedTimes(), 0u);
}

TEST_F(SavableAPITest, ADefaultReachesTheFileOnlyWithTheNextRealChange) {
    auto store = Open();
    store->GetInt(7, 3);
    store->Dispose();
    // The default was added in memory only. With no counted change, Dispose has nothing to write
    // and the file is never created.
    EXPECT_FALSE(file->Content(Path));

    auto reopened = Open();
    reopened->GetInt(7, 3);
    // This save is the counted change. The whole store is written at once, so the int default goes
    // along with the string.
    reopened->SaveString(1, "change");
    reopened->Dispose();
    EXPECT_EQ(OnDisk().IntIds, (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(OnDisk().Ints, (std::vector<std::int32_t>{3}));
}

TEST_F(SavableAPITest, AnEmptyStoreIsWrittenAsFourteenZeroBytes) {
    auto store = Open();
    store->SaveInt(1, 1);
    // Saving and then deleting leaves the store empty but changed. An untouched store would not be
    // written at all.
    store->DeleteInt(1);
    store->Dispose();

    EXPECT_EQ(file->Content(Path), Zeros(14));
}

TEST_F(SavableAPITest, AFileThatIsNotAStoreIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The first input announces 9 bytes of text but holds only 2, and the second ends before its
    // length is complete. Both follow twelve zero bytes, so the sections before the strings are
    // empty.
    const std::vector<Case> cases = {
        {"string longer than the file", Zeros(12) + Hex("01 00 09 61 62"), "9 bytes"},
        {"string length cut off", Zeros(12) + Hex("01 00 FF"), "string length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file->Put(Path, c.bytes);
        testing::LogCapture log;

        SavableOpenResult result = SavableAPI::Open({Path}, file, Never);

        EXPECT_FALSE(result.Store);
        EXPECT_NE(result.Error.find(Path), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find(c.reason), std::string::npos) << result.Error;
        EXPECT_TRUE(log.Contains("error: " + result.Error)) << log.Text();
        EXPECT_EQ(file->Content(Path), c.bytes);
        // Put() is not counted as an attempt, so zero means that the failed open wrote nothing,
        // not even an empty store over the damaged file.
        EXPECT_EQ(file->Attempts(), 0);
    }
}

TEST_F(SavableAPITest, AFileThatCannotBeReadIsReportedToTheCreator) {
    file->FailReads("permission denied");
    testing::LogCapture log;

    SavableOpenResult result = SavableAPI::Open({Path}, file, Never);

    EXPECT_FALSE(result.Store);
    EXPECT_NE(result.Error.find(Path), std::string::npos);
    EXPECT_NE(result.Error.find("permission denied"), std::string::npos);
    EXPECT_TRUE(log.Contains(result.Error));
}

TEST_F(SavableAPITest, AFullSectionRefusesNewKeysButStillOverwrites) {
    DataSource full;
    // The ids run from 0 to 0xFFFE, which fills the section and leaves 0xFFFF as the one key it
    // does not hold.
    for (std::uint32_t id = 0; id < DataSource::MaxEntriesPerSection; ++id) {
        full.IntIds.push_back(static_cast<std::uint16_t>(id));
        full.Ints.push_back(1);
    }
    full.CountInts = static_cast<std::uint16_t>(DataSource::MaxEntriesPerSection);
    file->Put(Path, SavableFormat::Write(full));
    auto store = Open();
    testing::LogCapture log;

    store->SaveInt(0xFFFF, 2);
    // The refused key was not stored, so the caller's default comes back. There is no room to keep
    // that default either, as the size check below confirms.
    EXPECT_EQ(store->GetInt(0xFFFF, 9), 9);
    store->SaveInt(0xFFFE, 3);

    EXPECT_TRUE(log.Contains("no room for new int key 65535")) << log.Text();
    // Only the overwrite of 0xFFFE counts. The refused save leaves the number unchanged.
    EXPECT_EQ(store->SavedTimes(), 1u);
    DataSource data = store->DataSource();
    EXPECT_EQ(data.Ints.size(), DataSource::MaxEntriesPerSection);
    // Key 0xFFFE was added last, so its new value sits at the end.
    EXPECT_EQ(data.Ints.back(), 3);
    EXPECT_NO_THROW(SavableFormat::Write(data));
}

} // namespace
} // namespace holdout

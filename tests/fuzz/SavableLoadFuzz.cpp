/*
 * Feeds raw bytes to the savable reader and checks what it accepts. Input refused with a format
 * error ends the run quietly; anything else must have consistent arrays and a bounded size, and
 * must survive being written and read again. The same bytes then pick a few store operations,
 * after which the round trip is checked once more.
 */
#include "tests/fuzz/SavableLoadFuzz.h"

#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/save/DataSource.h"
#include "framework/save/SavableAPIUtils.h"
#include "framework/save/SavableFormat.h"
#include "framework/save/SavableFormatError.h"

namespace holdout {
namespace {

// Throws a type that the format error handler in FuzzSavableLoad does not catch, so a broken
// property always reaches the caller.
void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::logic_error(what);
    }
}

// Whatever the bytes, the loaded store obeys the record's invariants and is no bigger than the input
// could describe: only one section can run out of data, and its padding is bounded by its 16-bit count.
void CheckShape(const DataSource& data, std::size_t inputSize) {
    std::size_t stringBytes = 0;
    std::size_t entries = 0;
    // Runs once for each section type; the section's member pointers pick the matching count, keys
    // and values out of the store.
    ForEachSectionType([&]<typename T>(std::type_identity<T>) {
        using Section = DataSourceSection<T>;
        std::size_t count = data.*Section::Count;
        Require((data.*Section::Ids).size() == count, "key array disagrees with the count");
        Require((data.*Section::Values).size() == count, "value array disagrees with the count");
        entries += count;
        if constexpr (std::is_same_v<T, std::string>) {
            for (const std::string& text : data.*Section::Values) {
                stringBytes += text.size();
            }
        }
    });
    Require(stringBytes <= inputSize, "strings hold more bytes than the input");
    Require(entries <= inputSize / 2 + DataSource::MaxEntriesPerSection, "more entries than the input describes");
}

// Drives a few store operations from the input bytes, as a game would between loads.
void Change(DataSource& data, std::span<const std::uint8_t> bytes) {
    // Three bytes make one operation: the first picks it, the other two form the ID, low byte
    // first, so 0x34 0x12 gives 0x1234. The limit of 48 allows at most 16 operations, and a
    // shorter tail is ignored.
    for (std::size_t i = 0; i + 2 < bytes.size() && i < 48; i += 3) {
        auto id = static_cast<std::uint16_t>(bytes[i + 1] | (bytes[i + 2] << 8));
        switch (bytes[i] % 6) {
        case 0:
            SavableAPIUtils::Update<std::int32_t>(data, id, static_cast<std::int32_t>(i));
            break;
        case 1:
            SavableAPIUtils::Delete<std::int32_t>(data, id);
            break;
        case 2:
            // The length runs from 0 to 16, so empty strings are stored too.
            SavableAPIUtils::Update<std::string>(data, id, std::string(bytes[i] % 17, 'f'));
            break;
        case 3:
            SavableAPIUtils::Delete<std::string>(data, id);
            break;
        case 4:
            SavableAPIUtils::GetValue<double>(data, id, 0.5);
            break;
        default:
            SavableAPIUtils::Delete<std::uint64_t>(data, id);
            break;
        }
    }
}

} // namespace

int FuzzSavableLoad(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    DataSource loaded;
    try {
        loaded = SavableFormat::Read(bytes);
    } catch (const SavableFormatError&) {
        return 0;
    }
    CheckShape(loaded, size);

    std::vector<std::uint8_t> written = SavableFormat::Write(loaded);
    // Outside the try block on purpose of the check: a format error on the writer's own output is
    // a failure, not refused input.
    DataSource reloaded = SavableFormat::Read(written);
    // Compares two written forms and not the input, because an accepted input may be laid out
    // differently from what the writer produces.
    Require(SavableFormat::Write(reloaded) == written, "writing what was loaded does not load back the same");

    Change(reloaded, bytes);
    std::vector<std::uint8_t> changed = SavableFormat::Write(reloaded);
    Require(SavableFormat::Write(SavableFormat::Read(changed)) == changed, "a changed store does not load back");
    return 0;
}

} // namespace holdout

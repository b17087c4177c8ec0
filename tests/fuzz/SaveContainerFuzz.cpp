/*
 * Feeds text to the JSON readers of the item and skin lists and checks the lists that load. Text
 * refused with SaveDataError ends the run. For an accepted list, writing is compared with the JSON
 * library's output and read back; then the input bytes drive a series of adds and removes, each
 * checked against a copy taken before it, and writing is checked again.
 */
#include "tests/fuzz/SaveContainerFuzz.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/meta/ObjContainer.h"
#include "game/meta/SaveDataError.h"
#include "game/meta/SkinsContainer.h"

namespace holdout {
namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::logic_error(what);
    }
}

// Turns only the expected refusal into an empty result. Any other exception passes through and
// counts as a failure.
template <typename Container> std::optional<Container> Read(std::string_view text) {
    try {
        return Container::FromJson(text);
    } catch (const SaveDataError&) {
        return std::nullopt;
    }
}

// The writer is by hand; the library's own compact dump of the same records is the reference.
std::string Reference(const ObjContainer& items) {
    // The ordered variant keeps keys as inserted. The default json type sorts them, which would
    // put Equiped before ID and never match the writer.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ObjSaveData& entry : items.data) {
        list.push_back({{"ID", entry.ID}, {"Stage", entry.Stage}, {"Equiped", entry.Equiped}});
    }
    return nlohmann::ordered_json{{"data", std::move(list)}}.dump();
}

std::string Reference(const SkinsContainer& skins) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SkinSaveData& entry : skins.data) {
        list.push_back({{"ID", entry.ID}, {"Equiped", entry.Equiped}});
    }
    return nlohmann::ordered_json{{"data", std::move(list)}}.dump();
}

// Checks the text first, then that it loads, then that the values are equal, and last that a
// second write gives the same bytes. The order makes the message name the first stage that broke.
template <typename Container> void CheckWriting(const Container& container) {
    const std::string written = container.ToJson();
    Require(written == Reference(container), "the written text is not the compact form");
    const std::optional<Container> reread = Read<Container>(written);
    Require(reread.has_value(), "a written list does not read back");
    Require(*reread == container, "a written list reads back different");
    Require(reread->ToJson() == written, "writing what was read back gives other bytes");
}

// A small ID, so the changes below often hit entries that are there.
int SmallId(std::uint8_t byte) {
    // The result runs from -1 to 6, so a negative ID is tried as well: byte 8 gives -1 and byte 15
    // gives 6.
    return static_cast<int>(byte % 8) - 1;
}

void Change(ObjContainer& items, std::span<const std::uint8_t> bytes) {
    // Each change takes two bytes, at most 32 changes in all; an odd last byte is left over. In
    // the first byte, bit 0 picks add or remove and bit 1 is the equipped flag.
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 64; i += 2) {
        const int id = SmallId(bytes[i + 1]);
        // The top three bits give a stage from 0 to 7, while the ID comes from the low three. Byte
        // 0xA3 means ID 2 and stage 5.
        const int stage = bytes[i + 1] >> 5;
        const bool equipped = (bytes[i] & 2) != 0;
        const ObjContainer before = items;
        if ((bytes[i] & 1) == 0) {
            // Ownership goes by ID alone, so an add with another stage or flag must still be
            // refused.
            const bool owned = std::ranges::any_of(before.data, [id](const ObjSaveData& e) { return e.ID == id; });
            const bool added = items.Add(id, stage, equipped);
            Require(added != owned, "Add must append exactly when the ID is not owned");
            if (added) {
                Require(items.data.size() == before.data.size() + 1, "Add appended more than one entry");
                Require(items.data.back() == ObjSaveData{id, stage, equipped}, "Add did not append at the end");
            } else {
                Require(items == before, "a refused Add changed the list");
            }
        } else {
            // Removal, unlike Add, needs all three fields to match; an entry with the right ID but
            // another stage has to stay.
            const ObjSaveData wanted{id, stage, equipped};
            const bool present = std::ranges::find(before.data, wanted) != before.data.end();
            Require(items.RemoveFirst(id, stage, equipped) == present, "RemoveFirst missed or invented a match");
            // Exactly one entry may go even if the loaded text held the same record several times.
            Require(items.data.size() == before.data.size() - (present ? 1 : 0), "RemoveFirst removed the wrong count");
        }
    }
}

// Same byte scheme as for the items but without a stage. The extra rule is that at most one skin
// is left equipped after an equipping add.
void Change(SkinsContainer& skins, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 64; i += 2) {
        const int id = SmallId(bytes[i + 1]);
        const bool equipped = (bytes[i] & 2) != 0;
        const SkinsContainer before = skins;
        if ((bytes[i] & 1) == 0) {
            const bool owned = std::ranges::any_of(before.data, [id](const SkinSaveData& e) { return e.ID == id; });
            const bool added = skins.Add(id, equipped);
            Require(added != owned, "Add must append exactly when the ID is not owned");
            if (!added) {
                Require(skins == before, "a refused Add changed the list");
            } else if (equipped) {
                // Counts over the whole list, since the loaded text may have marked several skins
                // as equipped and the add has to clear them all.
                Require(std::ranges::count_if(skins.data, [](const SkinSaveData& e) { return e.Equiped; }) == 1,
                        "an equipping Add left another skin equipped");
                Require(skins.EquippedID() == id, "the equipped skin is not the one added");
            }
        } else {
            const SkinSaveData wanted{id, equipped};
            const bool present = std::ranges::find(before.data, wanted) != before.data.end();
            Require(skins.RemoveFirst(id, equipped) == present, "RemoveFirst missed or invented a match");
            Require(skins.data.size() == before.data.size() - (present ? 1 : 0), "RemoveFirst removed the wrong count");
        }
    }
}

// The input is used twice, as the text to load and as the script of changes, so only input that
// parses reaches the changes.
template <typename Container> int Fuzz(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Container> loaded = Read<Container>(text);
    if (!loaded) {
        return 0;
    }
    CheckWriting(*loaded);
    Change(*loaded, bytes);
    // Repeated because the list now holds entries made by Add and not by the reader.
    CheckWriting(*loaded);
    return 0;
}

} // namespace

// Returns 0 for refused text as well; a broken check leaves as std::logic_error.
int FuzzObjContainer(const std::uint8_t* data, std::size_t size) {
    return Fuzz<ObjContainer>(data, size);
}

int FuzzSkinsContainer(const std::uint8_t* data, std::size_t size) {
    return Fuzz<SkinsContainer>(data, size);
}

} // namespace holdout

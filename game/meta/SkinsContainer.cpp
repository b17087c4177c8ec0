/*
 * Converts the owned skins to and from their stored JSON text and applies the ownership rules on
 * the list in memory. Nothing here touches the store; the caller loads before a change and writes
 * after it.
 */
#include "game/meta/SkinsContainer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/meta/SaveListJson.h"

namespace holdout {

SkinsContainer SkinsContainer::FromJson(std::string_view text) {
    SkinsContainer container;
    for (const nlohmann::json& entry : SaveListJson::Entries(text)) {
        // Entries are taken as stored: repeated IDs or several equipped skins in the text are not
        // merged or corrected, since only Add applies those rules.
        container.data.push_back(
            {.ID = SaveListJson::IntMember(entry, "ID"), .Equiped = SaveListJson::BoolMember(entry, "Equiped")});
    }
    return container;
}

std::string SkinsContainer::ToJson() const {
    std::string out = R"({"data":[)";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += i == 0 ? "{" : ",{";
        SaveListJson::AppendMember(out, "ID", data[i].ID);
        out += ',';
        SaveListJson::AppendMember(out, "Equiped", data[i].Equiped);
        out += '}';
    }
    out += "]}";
    return out;
}

bool SkinsContainer::Add(int ID, bool equipped) {
    if (std::ranges::any_of(data, [ID](const SkinSaveData& entry) { return entry.ID == ID; })) {
        return false;
    }
    // Runs only after the ownership check, so a refused skin leaves the flags alone. With skin 0
    // equipped, Add(3, true) leaves 0 unequipped and 3 equipped.
    if (equipped) {
        for (SkinSaveData& entry : data) {
            entry.Equiped = false;
        }
    }
    data.push_back({.ID = ID, .Equiped = equipped});
    return true;
}

bool SkinsContainer::RemoveFirst(int ID, bool equipped) {
    const SkinSaveData wanted{.ID = ID, .Equiped = equipped};
    // Compares the ID and the flag together, so asking for (3, true) does not remove a stored (3,
    // false).
    const auto found = std::ranges::find(data, wanted);
    if (found == data.end()) {
        return false;
    }
    data.erase(found);
    return true;
}

int SkinsContainer::EquippedID() const {
    const auto found = std::ranges::find_if(data, [](const SkinSaveData& entry) { return entry.Equiped; });
    return found == data.end() ? 0 : found->ID;
}

} // namespace holdout

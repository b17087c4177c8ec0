/*
 * Converts the owned items to and from their stored JSON text and edits the list. Reading goes
 * through SaveListJson, which throws on malformed values; writing assembles the text piece by
 * piece, which fixes the member order.
 */
#include "game/meta/ObjContainer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/meta/SaveListJson.h"

namespace holdout {

ObjContainer ObjContainer::FromJson(std::string_view text) {
    ObjContainer container;
    for (const nlohmann::json& entry : SaveListJson::Entries(text)) {
        // Pushed directly rather than through Add, so repeated IDs in the text are kept.
        container.data.push_back({.ID = SaveListJson::IntMember(entry, "ID"),
                                  .Stage = SaveListJson::IntMember(entry, "Stage"),
                                  .Equiped = SaveListJson::BoolMember(entry, "Equiped")});
    }
    return container;
}

std::string ObjContainer::ToJson() const {
    std::string out = R"({"data":[)";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += i == 0 ? "{" : ",{";
        SaveListJson::AppendMember(out, "ID", data[i].ID);
        out += ',';
        SaveListJson::AppendMember(out, "Stage", data[i].Stage);
        out += ',';
        SaveListJson::AppendMember(out, "Equiped", data[i].Equiped);
        out += '}';
    }
    out += "]}";
    return out;
}

bool ObjContainer::Add(int ID, int stage, bool equipped) {
    // Only the ID counts: with item 3 owned at stage 0, adding it at stage 1 is refused until the
    // old entry is removed.
    if (std::ranges::any_of(data, [ID](const ObjSaveData& entry) { return entry.ID == ID; })) {
        return false;
    }
    data.push_back({.ID = ID, .Stage = stage, .Equiped = equipped});
    return true;
}

bool ObjContainer::RemoveFirst(int ID, int stage, bool equipped) {
    const ObjSaveData wanted{.ID = ID, .Stage = stage, .Equiped = equipped};
    const auto found = std::ranges::find(data, wanted);
    if (found == data.end()) {
        return false;
    }
    data.erase(found);
    return true;
}

} // namespace holdout

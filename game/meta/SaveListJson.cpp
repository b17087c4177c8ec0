/*
 * Reads and writes the JSON shared by the saved lists, an object whose "data" member is an array
 * of objects. Entries checks that outer shape, then IntMember and BoolMember pick values out of
 * single entries. Missing members read as defaults, while a wrong type or an integer out of range
 * throws SaveDataError.
 */
#include "game/meta/SaveListJson.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/meta/SaveDataError.h"

namespace holdout {

nlohmann::json SaveListJson::Entries(std::string_view text) {
    if (text.empty()) {
        return nlohmann::json::array();
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Library exceptions are converted here, so callers have one error type to handle for
        // unreadable text.
        throw SaveDataError(std::string("not JSON: ") + e.what());
    }
    if (!document.is_object()) {
        throw SaveDataError("expected an object with a member \"data\"");
    }
    const auto data = document.find("data");
    if (data == document.end()) {
        return nlohmann::json::array();
    }
    if (!data->is_array()) {
        throw SaveDataError("member \"data\" is not a list");
    }
    for (const nlohmann::json& entry : *data) {
        // Checked up front because find on a non-object reports no member, so a stray number would
        // otherwise read as an entry full of defaults.
        if (!entry.is_object()) {
            throw SaveDataError("an entry of \"data\" is not an object");
        }
    }
    return std::move(*data);
}

int SaveListJson::IntMember(const nlohmann::json& entry, const char* name) {
    const auto member = entry.find(name);
    if (member == entry.end()) {
        return 0;
    }
    constexpr auto lowest = std::numeric_limits<int>::lowest();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Unsigned must be tested first, since is_number_integer is true for unsigned values too.
    // 3000000000 fails the limit here and drops to the throw below instead of wrapping to a
    // negative int.
    if (member->is_number_unsigned()) {
        if (const auto value = member->get<std::uint64_t>(); value <= static_cast<std::uint64_t>(highest)) {
            return static_cast<int>(value);
        }
    } else if (member->is_number_integer()) {
        if (const auto value = member->get<std::int64_t>(); value >= lowest && value <= highest) {
            return static_cast<int>(value);
        }
    }
    throw SaveDataError(std::string("member \"") + name + "\" is not an integer of the int range");
}

bool SaveListJson::BoolMember(const nlohmann::json& entry, const char* name) {
    const auto member = entry.find(name);
    if (member == entry.end()) {
        return false;
    }
    if (!member->is_boolean()) {
        throw SaveDataError(std::string("member \"") + name + "\" is not true or false");
    }
    return member->get<bool>();
}

// The name goes in unescaped, so it must hold no quotes, backslashes or control characters; commas
// and braces are left to the caller.
void SaveListJson::AppendMember(std::string& out, std::string_view name, int value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

void SaveListJson::AppendMember(std::string& out, std::string_view name, bool value) {
    out += '"';
    out += name;
    out += "\":";
    out += value ? "true" : "false";
}

} // namespace holdout

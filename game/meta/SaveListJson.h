#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace holdout {

// The reading and writing both saved lists share. A list is stored as {"data":[{...},{...}]}; reading is
// as forgiving as a plain record serialiser (a missing member takes its default, an unknown one is
// skipped) but never guesses a type: anything else is a SaveDataError.
class SaveListJson {
public:
    // The entries of a stored text: empty text is an empty list; each entry is a JSON object.
    static nlohmann::json Entries(std::string_view text);
    // A member that must be an integer that fits an int; missing gives 0.
    static int IntMember(const nlohmann::json& entry, const char* name);
    // A member that must be true or false; missing gives false.
    static bool BoolMember(const nlohmann::json& entry, const char* name);

    // Compact writing, members in the order written: `"ID":3` and `"Equiped":true`.
    static void AppendMember(std::string& out, std::string_view name, int value);
    static void AppendMember(std::string& out, std::string_view name, bool value);
};

} // namespace holdout

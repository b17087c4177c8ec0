#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/BuildContext.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace holdout::developerkey {

// Developer shortcuts are named in content the way input scripts name keys; an empty name means none.
inline bool IsValidName(std::string_view name) {
    return name.empty() || KeyFromName(name).has_value();
}

// Reports a name no key has, under `field`; true when the name is fine.
inline bool CheckName(const std::string& name, const char* field, BuildContext& context) {
    if (IsValidName(name)) {
        return true;
    }
    context.Error(field, "'" + name + R"(' is not a key name ("A".."Z", "0".."9", "F1".."F12", "Delete", ...))");
    return false;
}

inline std::optional<Key> Resolve(std::string_view name) {
    return name.empty() ? std::nullopt : KeyFromName(name);
}

inline bool WentDown(const Input& input, const std::optional<Key>& key) {
    return key.has_value() && input.GetKeyDown(*key);
}

} // namespace holdout::developerkey

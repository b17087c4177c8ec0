/*
 * Translates between ally kinds and their content names, and reads the records that pair a kind
 * with a template. A record's kind arrives as text and becomes an enum value in the check
 * registered by Describe.
 */
#include "game/base/AIPrefabByType.h"

#include <array>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"

namespace holdout {
namespace {

// In value order, as the code spells the kinds.
constexpr std::array<std::string_view, 5> TypeNames{"Soldier", "Constructor", "Bomber", "Doctor", "Null"};

} // namespace

// The match is exact and case-sensitive, and the array position is the enum value: "Bomber" at
// index 2 gives AIType::Bomber.
std::optional<AIType> AIPrefabByType::TypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < TypeNames.size(); ++i) {
        if (TypeNames[i] == name) {
            return static_cast<AIType>(i);
        }
    }
    return std::nullopt;
}

std::string_view AIPrefabByType::NameOf(AIType type) {
    // A negative value wraps to a huge index, so the one upper bound check covers both ends and
    // yields an empty name.
    const auto index = static_cast<std::size_t>(type);
    return index < TypeNames.size() ? TypeNames[index] : std::string_view();
}

void AIPrefabByType::Describe(TypeBuilder<AIPrefabByType>& t) {
    t.Field("type", &AIPrefabByType::_typeName).Required();
    t.Field("prefab", &AIPrefabByType::prefab).Required();
    t.Check([](AIPrefabByType& entry, BuildContext& context) {
        if (const std::optional<AIType> named = TypeFromName(entry._typeName)) {
            entry.type = *named;
            return true;
        }
        // Lists the accepted names so the error shows what to write instead.
        std::string names;
        for (const std::string_view name : TypeNames) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        context.Error("type", "'" + entry._typeName + "' is not an ally kind (" + names + ")");
        return false;
    });
}

} // namespace holdout

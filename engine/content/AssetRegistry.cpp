/*
 * Holds asset types for lookup by name or by C++ type; Add makes its checks before storing, so a
 * rejected type leaves the list unchanged and each lookup has at most one match.
 */
#include "engine/content/AssetRegistry.h"
#include "engine/content/TypeBuilder.h"

#include <stdexcept>

namespace holdout {

const AssetType* AssetRegistry::Find(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const AssetType* AssetRegistry::Find(std::type_index type) const {
    for (const auto& entry : _types) {
        if (entry->type == type) {
            return entry.get();
        }
    }
    return nullptr;
}

void AssetRegistry::Add(std::unique_ptr<AssetType> type) {
    if (type->name.empty()) {
        throw std::logic_error("an asset type needs a name");
    }
    if (Find(type->name) != nullptr) {
        throw std::logic_error("asset type '" + type->name + "' is registered twice");
    }
    // A second name for one C++ type would never be found by type.
    if (const AssetType* same = Find(type->type)) {
        throw std::logic_error("asset type '" + type->name + "' is already registered as '" + same->name + "'");
    }
    if (type->description.ReferencesObjects()) {
        throw std::logic_error("asset type '" + type->name + "' has a Ref field; assets live in no scene");
    }
    // Entries are held by pointer, so results from Find stay valid as the list grows.
    _types.push_back(std::move(type));
}

} // namespace holdout

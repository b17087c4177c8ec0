/*
 * Finds component types by name or C++ type with linear scans over one list, whose unique_ptr
 * entries keep returned pointers valid while Add grows it.
 */
#include "engine/content/ComponentRegistry.h"

namespace holdout {

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& entry : _types) {
        if (entry->type == type) {
            return entry.get();
        }
    }
    return nullptr;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (type->name.empty()) {
        throw std::logic_error("a component type needs a name");
    }
    if (Find(type->name) != nullptr) {
        throw std::logic_error("component type '" + type->name + "' is registered twice");
    }
    // Name and C++ type must both be unique, since either one is a lookup key. The checks run
    // before the push, so a throw leaves the list unchanged.
    if (const ComponentType* same = Find(type->type)) {
        throw std::logic_error("component type '" + type->name + "' is already registered as '" + same->name + "'");
    }
    _types.push_back(std::move(type));
}

} // namespace holdout

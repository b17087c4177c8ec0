/*
 * Finds which components of a game object offer a named operation, by asking the registry for the
 * description of each component's type. Find answers from a cache keyed by operation name and
 * falls back on Collect, which walks the components; Offered makes a similar walk to list the
 * names as text. The cache key leaves the object out, so one instance must serve one object.
 */
#include "engine/animation/AnimationEventTargets.h"

#include <typeindex>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace holdout {

void AnimationEventTargets::SetRegistry(const ComponentRegistry* registry) {
    _registry = registry;
    // Lists found without a registry are cached as empty, so they have to go when one is set.
    _cache.clear();
}

const std::vector<AnimationEventTargets::Target>& AnimationEventTargets::Find(const GameObject& object,
                                                                              std::string_view operation) {
    if (object.Components().size() != _componentCount) {
        _cache.clear();
        _componentCount = object.Components().size();
    }
    if (const auto it = _cache.find(operation); it != _cache.end()) {
        return it->second;
    }
    std::vector<Target> targets;
    if (_registry != nullptr) {
        targets = Collect(object, *_registry, operation);
    }
    // The reference points into the cache and holds until SetRegistry, or a Find that sees another
    // component count, clears the map. Adding other names leaves it valid, since map nodes do not
    // move.
    return _cache.emplace(std::string(operation), std::move(targets)).first->second;
}

std::vector<AnimationEventTargets::Target> AnimationEventTargets::Collect(const GameObject& object,
                                                                          const ComponentRegistry& registry,
                                                                          std::string_view operation) {
    std::vector<Target> targets;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyRequested()) {
            continue;
        }
        // Through a reference, typeid gives the type of the actual object, under which the
        // registry knows it.
        const Component& held = *component;
        const ComponentType* type = registry.Find(std::type_index(typeid(held)));
        if (type == nullptr) {
            continue;
        }
        if (const OperationInfo* info = type->description.FindOperation(operation)) {
            targets.push_back({Ref<Component>(component.get()), info});
        }
    }
    return targets;
}

std::string AnimationEventTargets::Offered(const GameObject& object, const ComponentRegistry& registry,
                                           const Component* except) {
    std::string text;
    for (const auto& component : object.Components()) {
        if (component.get() == except) {
            continue;
        }
        const Component& held = *component;
        const ComponentType* type = registry.Find(std::type_index(typeid(held)));
        if (type == nullptr || !type->isBehaviour) {
            continue;
        }
        std::string names;
        for (const OperationInfo& info : type->description.Operations()) {
            names += (names.empty() ? "" : ", ") + info.name;
        }
        text += (text.empty() ? "" : ", ") + type->name + " (" + (names.empty() ? "none" : names) + ")";
    }
    return text.empty() ? "no behaviours" : text;
}

} // namespace holdout

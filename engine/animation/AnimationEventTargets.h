#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace holdout {

class ComponentRegistry;
class GameObject;
struct OperationInfo;

// The components of one object that offer an operation by name, as their registered types describe
// them (`t.Operation("Hit", &Zombie::Hit)`). A clip event calls every one of them, in component order.
class AnimationEventTargets {
public:
    struct Target {
        Ref<Component> component;
        const OperationInfo* operation = nullptr;
    };

    // Where operations are looked up; null until set (content sets it on every Animator it builds).
    void SetRegistry(const ComponentRegistry* registry);
    const ComponentRegistry* Registry() const { return _registry; }

    // Remembered per name until the object gains or loses a component.
    const std::vector<Target>& Find(const GameObject& object, std::string_view operation);

    static std::vector<Target> Collect(const GameObject& object, const ComponentRegistry& registry,
                                       std::string_view operation);
    // What the behaviours of the object but `except` offer, for messages: "Zombie (CheckForEnemies, Die),
    // Mover (none)".
    static std::string Offered(const GameObject& object, const ComponentRegistry& registry,
                               const Component* except = nullptr);

private:
    const ComponentRegistry* _registry = nullptr;
    std::map<std::string, std::vector<Target>, std::less<>> _cache;
    size_t _componentCount = 0;
};

} // namespace holdout

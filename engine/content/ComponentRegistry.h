#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/TypeBuilder.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace holdout {

// A component type content can name: how to add one to an object and which fields it has.
struct ComponentType {
    struct Added {
        Component* component; // as the object holds it
        void* object;         // the same component as its own type, for the field setters
    };

    std::string name;
    std::type_index type;
    bool isBehaviour = false; // only behaviours can be written disabled
    TypeDescription description;
    std::function<Added(GameObject&)> add;
};

// Every component type that content can use, by the name content uses. Filled once by the composition
// root (engine types, then game types) and read-only afterwards.
//
// Checking content builds every scene and template into a scene that is thrown away unwoken, so a
// component's constructor must not reach outside its object; anything that registers with a service
// belongs in Awake or OnEnable.
class ComponentRegistry {
public:
    // T describes itself: `static void Describe(TypeBuilder<T>&)`.
    template <typename T> void Register(std::string name) {
        static_assert(
            requires(TypeBuilder<T> & builder) { T::Describe(builder); },
            "needs a public static void Describe(TypeBuilder<T>&), or pass a describe function "
            "(an empty one for a type without fields)");
        Register<T>(std::move(name), [](TypeBuilder<T>& builder) { T::Describe(builder); });
    }
    // For types described from outside, through their public setters.
    template <typename T, typename Describe> void Register(std::string name, Describe&& describe) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered here");
        static_assert(std::is_default_constructible_v<T>, "content builds components with their default constructor");
        auto type = std::make_unique<ComponentType>(
            ComponentType{std::move(name), typeid(T), std::is_base_of_v<Behaviour, T>, {}, {}});
        TypeBuilder<T> builder(type->description);
        describe(builder);
        type->add = [](GameObject& object) {
            T& component = object.AddComponent<T>();
            return ComponentType::Added{&component, static_cast<void*>(&component)};
        };
        Add(std::move(type));
    }

    // Null when no type has that name (or type).
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return _types; }

private:
    // Throws std::logic_error when the name or the C++ type is already taken.
    void Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> _types;
};

} // namespace holdout

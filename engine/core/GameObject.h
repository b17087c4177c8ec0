#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace holdout {

class Engine;
class Scene;

// A node of the scene: name, tag, layer, active flag, a Transform and an ordered list of components.
// Owned by its Scene; created through Scene::CreateGameObject or by instantiating a template.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation wakes behaviours that never woke; deactivation disables them and stops their routines.
    void SetActive(bool active);
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Adds a component. On an object that is active in a running scene a behaviour wakes (and is enabled)
    // before this returns, as it would in the editor's play mode.
    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Single lookup searches this object, then its descendants depth first; inactive ones included by
    // default, because wiring a screen must find parts that start hidden.
    template <typename T> T* GetComponentInChildren(bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (const Transform* child : _transform.Children()) {
            const GameObject& go = child->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) {
                continue;
            }
            if (auto* t = go.GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    // Array lookup: this object and its descendants in hierarchy order; inactive ones excluded by default.
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (auto* c = t->GetGameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    template <typename T> void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
                out.push_back(t);
            }
        }
    }
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        AppendComponents(out);
        for (const Transform* child : _transform.Children()) {
            child->GetGameObject().CollectInChildren(out, includeInactive);
        }
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _constructing = false; // being built from content: callbacks wait until the tree is complete
    size_t _sceneIndex = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

} // namespace holdout

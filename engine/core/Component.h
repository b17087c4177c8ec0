#pragma once

#include <string>

#include "engine/core/Object.h"

namespace holdout {

class Engine;
class GameObject;
class Scene;
class Transform;

// Something attached to a GameObject. Owned by its object; destroyed with it.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    // The registered type name when the component came from content, else the C++ type's name.
    std::string TypeName() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = true) const;

    bool IsDestroyRequested() const { return _destroyRequested; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    bool _destroyRequested = false;
};

} // namespace holdout

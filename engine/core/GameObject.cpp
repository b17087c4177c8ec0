/*
 * Keeps the object's own flags and component list, and reports changes to the scene, which handles
 * their effects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace holdout {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Components go before the transform they point at.
    _components.clear();
}

Engine& GameObject::GetEngine() const {
    return _scene->GetEngine();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyRequested) {
        return;
    }
    _activeSelf = active;
    _scene->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    // The scene is told last because it may wake the component at once, and its callbacks need the
    // owner pointer and component list in place.
    _scene->OnComponentAttached(*this, ref);
}

} // namespace holdout

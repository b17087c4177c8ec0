/*
 * Reaches the transform, scene and engine through the owning object, a pointer that stays null
 * until the component is attached, so a component's constructor must not call these.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}
Engine& Component::GetEngine() const {
    return _gameObject->GetEngine();
}

std::string Component::TypeName() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : raw;
    // Keeps only the last segment: holdout::Door becomes Door, and a name without a namespace is
    // returned whole.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace holdout

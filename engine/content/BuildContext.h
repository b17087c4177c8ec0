#pragma once

#include <string>
#include <typeinfo>

namespace holdout {

class ComponentRegistry;
class GameObject;

// What applying decoded fields to a freshly built object needs: the objects of the file (or template)
// being built, by id, and where to report references that do not resolve.
class BuildContext {
public:
    virtual ~BuildContext() = default;

    // The object with that id in the same file or template; null when there is none.
    virtual GameObject* FindObject(const std::string& id) const = 0;
    virtual void Error(const std::string& path, std::string message) = 0;
    // How content names a component type: its registered name, else its C++ name.
    virtual std::string TypeName(const std::type_info& type) const = 0;
    // The component types of the build, for fields that name operations of behaviours (scene events);
    // null where nothing is built from them (assets).
    virtual const ComponentRegistry* Components() const { return nullptr; }
};

} // namespace holdout

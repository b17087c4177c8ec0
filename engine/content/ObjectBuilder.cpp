/*
 * Builds the object tree of a scene or template in two passes. Create walks the definitions, makes
 * the objects and adds their components, while a Scope notes ids and the components still without
 * fields. Scope::ApplyFields then runs the setters, at a point where every id of that file is
 * known. A nested template goes through Expand with a Scope of its own, so its fields are set
 * before those of the file that uses it and its ids stay apart. Problems are appended to the
 * shared error list and the build goes on.
 */
#include "engine/content/ObjectBuilder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/content/BuildContext.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace holdout {
namespace {

// Instances nest templates; cycles are refused at load, this only stops a runaway build.
constexpr int DeepestNesting = 32;

void SetPose(GameObject& object, const ObjectDef& definition) {
    Transform& t = object.GetTransform();
    t.SetLocalPosition(definition.position);
    t.SetLocalRotation(definition.rotation);
    t.SetLocalScale(definition.scale);
}

} // namespace

// The ids of one file or template, and the components waiting for their fields.
class ObjectBuilder::Scope final : public BuildContext {
public:
    Scope(std::string file, const ComponentRegistry& registry, std::vector<ContentError>& errors)
        : _file(std::move(file)), _registry(&registry), _errors(&errors) {}

    // The key is a view of the definition's id, so definitions must outlive the Scope. With a
    // duplicate id, emplace keeps the object registered first.
    void Register(const ObjectDef& definition, GameObject& object) {
        if (!definition.id.empty()) {
            _ids.emplace(definition.id, &object);
        }
    }
    // Stores pointers to the definitions, which must stay where they are until ApplyFields has
    // run.
    void AddPending(const ObjectDef& object, const ComponentDef& component, ComponentType::Added added) {
        _pending.push_back({&object, &component, added});
    }

    // Sets every field of every component built in this scope.
    void ApplyFields() {
        for (const Pending& p : _pending) {
            // Tells Error, which the setters reach through the context, which object and component
            // to name.
            _object = p.object;
            _component = p.component;
            for (const FieldSetter& setter : p.component->setters) {
                // The result is not looked at: the remaining setters and components get their turn
                // even after a failure.
                setter(p.added.object, *this);
            }
            if (!p.component->enabled) {
                // The flag has an effect on a Behaviour alone; for other components the cast gives
                // null and `enabled` is ignored.
                if (auto* behaviour = dynamic_cast<Behaviour*>(p.added.component)) {
                    behaviour->SetEnabled(false);
                }
            }
        }
        // Without this reset, a later error would be put down to the last component handled.
        _object = nullptr;
        _component = nullptr;
    }

    // For problems found outside ApplyFields, when _object is null and Error could not name the
    // object. The type name stays empty.
    void ObjectError(const ObjectDef& object, std::string field, std::string message) {
        _errors->push_back({_file, object.label, std::move(field), std::move(message), {}});
    }

    GameObject* FindObject(const std::string& id) const override {
        const auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : it->second;
    }
    void Error(const std::string& path, std::string message) override {
        _errors->push_back({_file, _object ? _object->label : std::string(), path, std::move(message),
                            _component ? _component->typeName : std::string()});
    }
    // Prefers the name used in content. An unregistered type gets its demangled C++ name, or the
    // raw one if demangling fails.
    std::string TypeName(const std::type_info& type) const override {
        if (const ComponentType* registered = _registry->Find(std::type_index(type))) {
            return registered->name;
        }
        int status = 0;
        // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    }
    const ComponentRegistry* Components() const override { return _registry; }

private:
    struct Pending {
        const ObjectDef* object;
        const ComponentDef* component;
        ComponentType::Added added;
    };
    std::string _file;
    const ComponentRegistry* _registry;
    std::vector<ContentError>* _errors;
    std::unordered_map<std::string_view, GameObject*> _ids;
    std::vector<Pending> _pending;
    // Both are null except while ApplyFields is running.
    const ObjectDef* _object = nullptr;
    const ComponentDef* _component = nullptr;
};

ObjectBuilder::ObjectBuilder(Scene& scene, const ComponentRegistry& registry, std::vector<ContentError>& errors)
    : _scene(&scene), _registry(&registry), _errors(&errors) {}

std::vector<GameObject*> ObjectBuilder::BuildScene(const SceneDef& scene) {
    // All roots share one Scope, so a reference may lead from one root's tree into another's, and
    // fields have to wait until the last root exists.
    Scope scope(scene.file, *_registry, *_errors);
    std::vector<GameObject*> roots;
    roots.reserve(scene.roots.size());
    for (const ObjectDef& definition : scene.roots) {
        roots.push_back(&Create(definition, nullptr, scope, 0));
    }
    scope.ApplyFields();
    return roots;
}

GameObject& ObjectBuilder::BuildTemplate(const TemplateDef& definition, Transform* parent) {
    return Expand(definition, parent, 0);
}

// Returns a usable root in every case. Depth counts templates inside templates: BuildTemplate
// starts at 0 and each instance adds 1, so 32 is still built and 33 is replaced by an object with
// nothing but a name and a parent.
GameObject& ObjectBuilder::Expand(const TemplateDef& definition, Transform* parent, int depth) {
    // Uses the template's own file, so errors inside it name that file and not the one that placed
    // the instance.
    Scope scope(definition.file, *_registry, *_errors);
    if (definition.broken || depth > DeepestNesting) {
        // A broken template was reported at load; an empty stand-in keeps the rest of the tree buildable.
        if (!definition.broken) {
            scope.ObjectError(definition.root, "template",
                              "templates nest deeper than " + std::to_string(DeepestNesting) + " levels");
        }
        return _scene->CreateUnderConstruction(definition.name, parent);
    }
    GameObject& root = Create(definition.root, parent, scope, depth);
    // Runs before the root is handed back, so the instance's overrides are applied to a template
    // whose fields are already set.
    scope.ApplyFields();
    return root;
}

GameObject& ObjectBuilder::Create(const ObjectDef& definition, Transform* parent, Scope& scope, int depth) {
    if (definition.instanceOf != nullptr) {
        return CreateInstance(definition, parent, scope, depth);
    }
    GameObject& object = _scene->CreateUnderConstruction(definition.name, parent);
    object.SetTag(definition.tag);
    object.SetLayer(definition.layer);
    SetPose(object, definition);
    scope.Register(definition, object);
    for (const ComponentDef& component : definition.components) {
        // A component definition without a type is skipped, and so are its fields.
        if (component.type != nullptr) {
            scope.AddPending(definition, component, component.type->add(object));
        }
    }
    for (const ObjectDef& child : definition.children) {
        // Children keep the same depth, because only templates count towards the nesting limit,
        // not the height of the tree.
        Create(child, &object.GetTransform(), scope, depth);
    }
    if (!definition.active) {
        object.SetActive(false);
    }
    return object;
}

GameObject& ObjectBuilder::CreateInstance(const ObjectDef& definition, Transform* parent, Scope& scope, int depth) {
    // The template's own ids stay inside it; the instance is known to this file by its own id only.
    GameObject& root = Expand(*definition.instanceOf, parent, depth + 1);
    const ObjectDef::Overrides& o = definition.overrides;
    if (o.name) {
        root.SetName(definition.name);
    }
    if (o.tag) {
        root.SetTag(definition.tag);
    }
    if (o.layer) {
        root.SetLayer(definition.layer);
    }
    Transform& t = root.GetTransform();
    if (o.position) {
        t.SetLocalPosition(definition.position);
    }
    if (o.rotation) {
        t.SetLocalRotation(definition.rotation);
    }
    if (o.scale) {
        t.SetLocalScale(definition.scale);
    }
    // Works in both directions: an instance can also switch on a template whose root is inactive.
    if (o.active) {
        root.SetActive(definition.active);
    }
    scope.Register(definition, root);
    return root;
}

} // namespace holdout

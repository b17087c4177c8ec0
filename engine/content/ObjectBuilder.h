#pragma once

#include <vector>

#include "engine/content/ContentDefinitions.h"
#include "engine/content/ContentError.h"

namespace holdout {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

// Turns parsed content into objects of a scene. Every object is created under construction, every
// component added, and only then are fields set and references resolved, so a reference may point at an
// object later in the file. Nothing wakes here: the caller decides whether to finish construction (a
// real load) or to throw the objects away (checking content).
class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, const ComponentRegistry& registry, std::vector<ContentError>& errors);

    // The scene's root objects, in file order.
    std::vector<GameObject*> BuildScene(const SceneDef& scene);
    // The template's root, under `parent`, at the template's own local pose.
    GameObject& BuildTemplate(const TemplateDef& definition, Transform* parent);

private:
    class Scope;
    GameObject& Create(const ObjectDef& definition, Transform* parent, Scope& scope, int depth);
    GameObject& CreateInstance(const ObjectDef& definition, Transform* parent, Scope& scope, int depth);
    GameObject& Expand(const TemplateDef& definition, Transform* parent, int depth);

    Scene* _scene;
    const ComponentRegistry* _registry;
    std::vector<ContentError>* _errors;
};

} // namespace holdout

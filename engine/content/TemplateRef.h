#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace holdout {

class ContentDatabase;
class GameObject;
class Scene;
class Transform;
struct TemplateDef;

// A template (prefab) by name, as a field of a component or asset: `"_dropTemplate": "Zombie"`. It points
// into the content database, which outlives every scene, so a plain pointer is safe to keep.
class TemplateRef {
public:
    TemplateRef() = default;

    bool IsEmpty() const { return _template == nullptr; }
    explicit operator bool() const { return _template != nullptr; }
    // Empty for an empty reference.
    std::string_view Name() const;

    // A fresh copy of the template in `scene`; its behaviours wake (and are enabled) before this returns.
    // Throws MissingReferenceError on an empty reference.
    GameObject& Instantiate(Scene& scene, Vec3 position, Quat rotation, Transform* parent = nullptr) const;
    // At the template's own local pose under `parent`.
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

    const TemplateDef* Definition() const { return _template; }
    const ContentDatabase* Database() const { return _database; }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a._template == b._template; }

private:
    friend class ContentDatabase;
    friend class ContentParser;
    TemplateRef(const TemplateDef* definition, const ContentDatabase* database)
        : _template(definition), _database(database) {}

    const TemplateDef* _template = nullptr;
    const ContentDatabase* _database = nullptr;
};

} // namespace holdout

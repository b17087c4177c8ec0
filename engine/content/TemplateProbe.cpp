#include "engine/content/TemplateProbe.h"

#include <string>

#include "engine/content/BuildContext.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDefinitions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {
namespace {

// The probe sets plain values only; references to other objects have nothing to point at here and are
// left empty without a word (the real builds check them).
class ProbeContext final : public BuildContext {
public:
    GameObject* FindObject(const std::string& /*id*/) const override { return nullptr; }
    void Error(const std::string& /*path*/, std::string /*message*/) override {}
    std::string TypeName(const std::type_info& type) const override { return type.name(); }
};

} // namespace

void TemplateProbe::Visit(Engine& engine, const TemplateRef& prefab, const std::function<bool(Component&)>& matches,
                          const std::function<void(Component&)>& use) {
    const TemplateDef* definition = prefab.Definition();
    if (definition == nullptr || definition->broken) {
        return;
    }
    // A template whose root is an instance of another takes its components from that one.
    const ObjectDef* root = &definition->root;
    for (int depth = 0; root->instanceOf != nullptr && depth < 32; ++depth) {
        root = &root->instanceOf->root;
    }
    Scene scratch(engine, -1, "template probe");
    GameObject& object = scratch.CreateUnderConstruction(root->name, nullptr);
    ProbeContext context;
    for (const ComponentDef& component : root->components) {
        if (component.type == nullptr) {
            continue;
        }
        const ComponentType::Added added = component.type->add(object);
        if (added.component != nullptr && matches(*added.component)) {
            for (const FieldSetter& setter : component.setters) {
                setter(added.object, context);
            }
            use(*added.component);
            return;
        }
    }
}

} // namespace holdout

#pragma once

#include <optional>

#include "engine/content/TemplateRef.h"
#include "game/base/EnemyType.h"

namespace holdout {

class Engine;

// Reads which enemy kind a template makes without making one: the template's root components are
// built into a scratch scene that never wakes, the Enemy's content fields are applied, and the scratch
// objects are freed without a single callback.
class EnemyTemplateProbe {
public:
    EnemyTemplateProbe() = delete;
    // None when the template is empty or has no Enemy at its root.
    static std::optional<EnemyType> Read(Engine& engine, const TemplateRef& prefab);
};

} // namespace holdout

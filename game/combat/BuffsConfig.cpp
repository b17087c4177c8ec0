/*
 * Maps buff strengths to content fields and looks them up by kind, so callers get a usable value
 * even for a kind nobody configured.
 */
#include "game/combat/BuffsConfig.h"

#include "engine/content/TypeBuilder.h"

#include <algorithm>

namespace holdout {

void BuffProperty::Describe(TypeBuilder<BuffProperty>& t) {
    t.Field("type", &BuffProperty::type).Required();
    t.Field("isEnemyDebuff", &BuffProperty::isEnemyDebuff);
    t.Field("force", &BuffProperty::force).Range(0.0, 10000.0);
    t.Field("damage", &BuffProperty::damage).Range(0.0, 10000.0);
    t.Field("duration", &BuffProperty::duration).Range(0.0, 600.0);
}

void BuffsConfig::Describe(TypeBuilder<BuffsConfig>& t) {
    t.Field("buffProperties", &BuffsConfig::buffProperties).Required();
}

BuffProperty BuffsConfig::ReturnPropertyByType(BuffTypes type) const {
    const auto found = std::find_if(buffProperties.begin(), buffProperties.end(),
                                    [type](const BuffProperty& property) { return property.type == type; });
    if (found != buffProperties.end()) {
        return *found;
    }
    // Force, damage and duration keep their zero defaults. A debuff record given this duration
    // ends on its first tick: 0 - 0.25 is already below zero.
    return BuffProperty{.type = type, .nullConfig = true};
}

} // namespace holdout

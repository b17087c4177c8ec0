/*
 * Passes the generic probe a reader that asks the template's Enemy for its kind, creating nothing
 * in play.
 */
#include "game/flow/EnemyTemplateProbe.h"

#include "engine/content/TemplateProbe.h"
#include "game/enemies/Enemy.h"

namespace holdout {

std::optional<EnemyType> EnemyTemplateProbe::Read(Engine& engine, const TemplateRef& prefab) {
    return TemplateProbe::Read<Enemy>(engine, prefab, [](const Enemy& enemy) { return enemy.GetEnemyType(); });
}

} // namespace holdout

/*
 * Registers the stats of an upgrade stage as content fields; `UpgradeCost` alone is given a lower
 * bound, 0.
 */
#include "game/meta/ItemData.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void ItemData::Describe(TypeBuilder<ItemData>& t) {
    t.Field("Health", &ItemData::Health);
    t.Field("Damage", &ItemData::Damage);
    t.Field("Speed", &ItemData::Speed);
    t.Field("Armour", &ItemData::Armour);
    t.Field("UpgradeCost", &ItemData::UpgradeCost).Min(0);
}

} // namespace holdout

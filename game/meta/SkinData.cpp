/*
 * Turns a skin's four stats into display rows and registers them as content fields.
 */
#include "game/meta/SkinData.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

std::vector<SkinData::StatRow> SkinData::StatRows() const {
    std::vector<StatRow> rows;
    const StatRow all[] = {{PropertyType::Health, Health},
                           {PropertyType::Damage, Damage},
                           {PropertyType::Speed, Speed},
                           {PropertyType::Armor, Armour}};
    for (const StatRow& row : all) {
        // Only zero is dropped, so negative stats keep their row: Health 10 and Speed -2 with the
        // rest 0 give two rows, health first.
        if (row.value != 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

void SkinData::Describe(TypeBuilder<SkinData>& t) {
    t.Field("Health", &SkinData::Health);
    t.Field("Damage", &SkinData::Damage);
    t.Field("Speed", &SkinData::Speed);
    t.Field("Armour", &SkinData::Armour);
}

} // namespace holdout

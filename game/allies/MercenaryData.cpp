#include "game/allies/MercenaryData.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void MercenaryData::Describe(TypeBuilder<MercenaryData>& t) {
    // A soldier without a weapon still looks for targets but cannot hurt them: the template must be given.
    t.Field("Weapon", &MercenaryData::Weapon).Required();
}

} // namespace holdout

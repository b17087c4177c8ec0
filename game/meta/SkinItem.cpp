/*
 * Registers the skin model's ID as a content field named "ID".
 */
#include "game/meta/SkinItem.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void SkinItem::Describe(TypeBuilder<SkinItem>& t) {
    t.Field("ID", &SkinItem::ID);
}

} // namespace holdout

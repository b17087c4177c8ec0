/*
 * Finds skins by a linear walk over the catalogue and registers the list as a content field.
 */
#include "game/meta/SkinsConfig.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

const Skin* SkinsConfig::Find(int ID) const {
    for (const Skin& skin : skins) {
        if (skin.ID == ID) {
            // Points into the vector, so it goes stale if `skins` is resized or replaced.
            return &skin;
        }
    }
    return nullptr;
}

void SkinsConfig::Describe(TypeBuilder<SkinsConfig>& t) {
    t.Field("skins", &SkinsConfig::skins);
}

} // namespace holdout

/*
 * Hands a catalogue skin to the save system as an owned and equipped one, and registers its
 * content fields. The scene overload finds the save system, then forwards to the other.
 */
#include "game/meta/Skin.h"

#include "engine/content/TypeBuilder.h"
#include "game/meta/SaveSystem.h"

namespace holdout {

bool Skin::TakeObject(SaveSystem& saveSystem) const {
    // The 0 is only a filler, since the skins branch of AddNewObject ignores the stage.
    return saveSystem.AddNewObject(SaveType::Skins, ID, 0, true);
}

bool Skin::TakeObject(Scene& scene) const {
    SaveSystem* saveSystem = SaveSystem::Instance(scene);
    return saveSystem != nullptr && TakeObject(*saveSystem);
}

void Skin::Describe(TypeBuilder<Skin>& t) {
    t.Field("Image", &Skin::Image);
    t.Field("ID", &Skin::ID).Required();
    t.Field("Name", &Skin::Name);
    t.Field("ItemData", &Skin::ItemData).Required();
    t.Field("Price", &Skin::Price).Min(0);
}

} // namespace holdout

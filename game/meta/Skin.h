#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "game/meta/SkinData.h"

namespace holdout {

class SaveSystem;
class Scene;
template <typename T> class TypeBuilder;

// One hero skin of the catalogue. Skin 0 is the one every player starts with.
struct Skin {
    // Name of the picture the inventory shows.
    std::string Image{};
    int ID = 0;
    std::string Name{};
    AssetRef<SkinData> ItemData{};
    // Money.
    int Price = 0;

    // Adds the skin to the owned skins, equipped, which unequips every other owned skin; a skin already
    // owned stays as it is. False when the save system is missing or the saved skins are unreadable.
    bool TakeObject(SaveSystem& saveSystem) const;
    // The same through the scene's save system.
    bool TakeObject(Scene& scene) const;

    static void Describe(TypeBuilder<Skin>& t);
};

} // namespace holdout

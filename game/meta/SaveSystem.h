#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"
#include "game/base/Item.h"
#include "game/meta/AllItems.h"
#include "game/meta/ObjContainer.h"
#include "game/meta/SaveType.h"
#include "game/meta/SkinData.h"
#include "game/meta/SkinsConfig.h"
#include "game/meta/SkinsContainer.h"

namespace holdout {

class IPreferenceStore;
class Scene;

// The player's owned items and skins: two lists kept as JSON texts in the preference store, "data" and
// "skinsData". Every change reads the stored list afresh and writes it back at once, so the stored text
// is the only truth and two save systems (or two scenes) never disagree.
//
// A stored text that cannot be read as its list is never written over: the player's items stay in it,
// and a fixed build may yet read them. Such a list is logged once (per key and text, not on every call);
// LoadItems and LoadSkins throw SaveDataError for it, the changing operations return false and write
// nothing, and the equipped queries answer as if nothing were equipped.
class SaveSystem : public InjectedMono {
    HOLDOUT_INJECTED(SaveSystem, InjectedMono)

public:
    static constexpr std::string_view ItemsKey = "data";
    static constexpr std::string_view SkinsKey = "skinsData";

    static void Describe(TypeBuilder<SaveSystem>& t);

    // The scene's save system: found the first time it is asked for, then kept while it lives. Null in a
    // scene without one.
    static SaveSystem* Instance(Scene& scene);

    // The stored lists; a missing or empty key is an empty list, and reading writes nothing. Throws
    // SaveDataError, naming the key, when the stored text is not such a list.
    ObjContainer LoadItems();
    SkinsContainer LoadSkins();

    // Writes the list as last loaded by this save system to its key. False, writing nothing, when the
    // key holds a text that cannot be read: that would be written over.
    bool Save(SaveType type);

    // Items: appends (ID, stage, equipped) unless an item with this ID is owned. Skins: the same by ID
    // (stage ignored), and an equipped skin unequips every owned one first. Nothing is written when the
    // ID was owned. False only when the stored list cannot be read.
    bool AddNewObject(SaveType type, int ID, int stage, bool equipped);
    // Removes the first entry equal to the arguments (skins: ID and equipped; stage ignored) and writes
    // the list, also when nothing matched. False only when the stored list cannot be read.
    bool TryRemoveObject(SaveType type, int ID, int stage, bool equipped);

    // The first equipped skin's ID, else 0.
    int LoadEquippedSkinID();
    // For each equipped saved entry, in saved order, every catalogue item with its ID, in catalogue
    // order. None when no item catalogue is set.
    std::optional<std::vector<Item>> ReturnEquippedItems();
    // The same walk giving (ID, Stage, true) per match.
    std::optional<std::vector<ObjSaveData>> ReturnEquippedItems2();
    // The stats of the first equipped saved skin found in the skin catalogue; null when there is none or
    // no skin catalogue is set.
    const SkinData* ReturnEquippedSkin();

    // Scenes built in code set the catalogues here; content sets `_allItems` and `_skinsConfig`.
    void SetCatalogues(AssetRef<AllItems> allItems, AssetRef<SkinsConfig> skinsConfig);
    const AssetRef<AllItems>& GetAllItems() const { return _allItems; }
    const AssetRef<SkinsConfig>& GetSkinsConfig() const { return _skinsConfig; }

private:
    // Replaces the kept list with the stored one; false (kept list untouched) when it cannot be read.
    bool ReloadItems();
    bool ReloadSkins();
    // Reads a key's list; on an unreadable text reports it (once) and gives nothing.
    template <typename Container> std::optional<Container> TryRead(std::string_view key, std::string* why);
    template <typename Container> Container Load(std::string_view key);
    void Write(std::string_view key, const std::string& text);
    std::optional<std::string>& ReportedText(std::string_view key);
    IPreferenceStore& Preferences();

    AssetRef<AllItems> _allItems;
    AssetRef<SkinsConfig> _skinsConfig;
    ObjContainer _objContainer;
    SkinsContainer _skinsContainer;
    // The unreadable text last logged per key, so a broken save is logged once and not on every call; a
    // different broken text is logged again.
    std::optional<std::string> _reportedItems;
    std::optional<std::string> _reportedSkins;
};

} // namespace holdout

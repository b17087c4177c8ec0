/*
 * Keeps the owned items and skins as two texts in the preference store, and answers what is
 * equipped by matching them with the catalogues. The store is the source: adding, removing and
 * equipped lookups read the text again into the member containers before using them. Reads go
 * through TryRead, and a list that cannot be read is never overwritten, so each write here comes
 * after a successful read of the same key.
 */
#include "game/meta/SaveSystem.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/IPreferenceStore.h"
#include "framework/utils/EngineSystems.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveDataError.h"

namespace holdout {
namespace {

// Which save system an engine's code reaches through Instance. Kept on the engine rather than in a
// static so two engines never share it, and as a checked handle so a scene change empties it.
class SaveSystemSlot final : public IEngineSystem {
public:
    // The slot does no work per frame; it is an engine system just so that it lives and dies with
    // its engine.
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}
    Ref<SaveSystem> saveSystem;
};

} // namespace

void SaveSystem::Describe(TypeBuilder<SaveSystem>& t) {
    t.Field("_allItems", &SaveSystem::_allItems);
    t.Field("_skinsConfig", &SaveSystem::_skinsConfig);
}

SaveSystem* SaveSystem::Instance(Scene& scene) {
    Ref<SaveSystem>& slot = GetOrAddSystem<SaveSystemSlot>(scene.GetEngine()).saveSystem;
    // The scene is compared as well, since the remembered save system may be alive but belong to
    // another scene.
    if (SaveSystem* current = slot.Get(); current != nullptr && &current->GetScene() == &scene) {
        return current;
    }
    const auto found = scene.FindObjectsOfType<SaveSystem>();
    // The first one found wins. When the scene has none the slot is emptied, so the next call
    // searches again.
    slot = found.empty() ? nullptr : found.front();
    return slot.Get();
}

void SaveSystem::SetCatalogues(AssetRef<AllItems> allItems, AssetRef<SkinsConfig> skinsConfig) {
    _allItems = std::move(allItems);
    _skinsConfig = std::move(skinsConfig);
}

IPreferenceStore& SaveSystem::Preferences() {
    return GetEngine().GetPreferences();
}

std::optional<std::string>& SaveSystem::ReportedText(std::string_view key) {
    // Any key other than ItemsKey is taken as the skins list.
    return key == ItemsKey ? _reportedItems : _reportedSkins;
}

// Returns nothing when the text is unreadable, and fills `why` if the caller passed one. The
// member containers are not touched.
template <typename Container> std::optional<Container> SaveSystem::TryRead(std::string_view key, std::string* why) {
    std::string text = Preferences().GetString(key, "");
    std::optional<std::string>& reported = ReportedText(key);
    try {
        Container container = Container::FromJson(text);
        // A good read forgets the reported text, so the same bad text is logged again if it ever
        // returns.
        reported.reset();
        return container;
    } catch (const SaveDataError& error) {
        if (why != nullptr) {
            *why = error.what();
        }
        // Nearly every operation reads again, so without this test one bad text would fill the
        // log. A different bad text is still reported.
        if (reported != text) {
            // Only the key and the reason: the text is the player's and may be long.
            Log::Error("Saved list '{}' cannot be read ({}); it is kept as stored and nothing will be written over "
                       "it",
                       key, error.what());
            reported = std::move(text);
        }
        return std::nullopt;
    }
}

// The throwing form, for callers that must not mistake an unreadable list for an empty one. It
// returns a fresh container and leaves the members as they are.
template <typename Container> Container SaveSystem::Load(std::string_view key) {
    std::string why;
    if (std::optional<Container> container = TryRead<Container>(key, &why)) {
        return std::move(*container);
    }
    throw SaveDataError("saved list '" + std::string(key) + "' cannot be read: " + why);
}

ObjContainer SaveSystem::LoadItems() {
    return Load<ObjContainer>(ItemsKey);
}

SkinsContainer SaveSystem::LoadSkins() {
    return Load<SkinsContainer>(SkinsKey);
}

bool SaveSystem::ReloadItems() {
    std::optional<ObjContainer> loaded = TryRead<ObjContainer>(ItemsKey, nullptr);
    if (loaded) {
        // Moves the container out but leaves the optional engaged, so has_value below still tells
        // whether the read worked. After a failed read the member keeps its earlier content.
        _objContainer = std::move(*loaded);
    }
    return loaded.has_value();
}

bool SaveSystem::ReloadSkins() {
    std::optional<SkinsContainer> loaded = TryRead<SkinsContainer>(SkinsKey, nullptr);
    if (loaded) {
        _skinsContainer = std::move(*loaded);
    }
    return loaded.has_value();
}

void SaveSystem::Write(std::string_view key, const std::string& text) {
    Preferences().SetString(key, text);
}

bool SaveSystem::Save(SaveType type) {
    if (type == SaveType::Items) {
        // The read is a check and its result is dropped: what gets written is the list in memory,
        // which replaces whatever is stored.
        if (!TryRead<ObjContainer>(ItemsKey, nullptr)) {
            return false;
        }
        Write(ItemsKey, _objContainer.ToJson());
    } else {
        if (!TryRead<SkinsContainer>(SkinsKey, nullptr)) {
            return false;
        }
        Write(SkinsKey, _skinsContainer.ToJson());
    }
    return true;
}

bool SaveSystem::AddNewObject(SaveType type, int ID, int stage, bool equipped) {
    if (type == SaveType::Items) {
        // Reloading first applies the change to what is stored now, not to an older copy in
        // memory.
        if (!ReloadItems()) {
            return false;
        }
        // An ID already owned is not written again, yet the call still returns true. With ID 3
        // owned at stage 2, adding ID 3 at stage 0 changes nothing.
        if (_objContainer.Add(ID, stage, equipped)) {
            Write(ItemsKey, _objContainer.ToJson());
        }
    } else {
        if (!ReloadSkins()) {
            return false;
        }
        if (_skinsContainer.Add(ID, equipped)) {
            Write(SkinsKey, _skinsContainer.ToJson());
        }
    }
    return true;
}

bool SaveSystem::TryRemoveObject(SaveType type, int ID, int stage, bool equipped) {
    if (type == SaveType::Items) {
        if (!ReloadItems()) {
            return false;
        }
        // The result is not used: true from this method means the list could be read, not that an
        // entry matched. The list is written back either way.
        _objContainer.RemoveFirst(ID, stage, equipped);
        Write(ItemsKey, _objContainer.ToJson());
    } else {
        if (!ReloadSkins()) {
            return false;
        }
        // Skins have no stages, so `stage` plays no part here.
        _skinsContainer.RemoveFirst(ID, equipped);
        Write(SkinsKey, _skinsContainer.ToJson());
    }
    return true;
}

int SaveSystem::LoadEquippedSkinID() {
    // 0 stands for an unreadable list.
    return ReloadSkins() ? _skinsContainer.EquippedID() : 0;
}

std::optional<std::vector<Item>> SaveSystem::ReturnEquippedItems() {
    // No value means there is no catalogue; an empty vector means nothing is equipped or the list
    // cannot be read.
    if (!_allItems) {
        return std::nullopt;
    }
    std::vector<Item> equipped;
    if (!ReloadItems()) {
        return equipped;
    }
    // The result follows the order of the save, not of the catalogue. Equipped IDs that the
    // catalogue lacks are left out.
    for (const ObjSaveData& saved : _objContainer.data) {
        for (const Item& item : _allItems->allItems) {
            if (saved.Equiped && item.ItemData != nullptr && item.ItemData->ID == saved.ID) {
                equipped.push_back(item);
            }
        }
    }
    return equipped;
}

std::optional<std::vector<ObjSaveData>> SaveSystem::ReturnEquippedItems2() {
    if (!_allItems) {
        return std::nullopt;
    }
    std::vector<ObjSaveData> equipped;
    if (!ReloadItems()) {
        return equipped;
    }
    for (const ObjSaveData& saved : _objContainer.data) {
        for (const Item& item : _allItems->allItems) {
            if (saved.Equiped && item.ItemData != nullptr && item.ItemData->ID == saved.ID) {
                // The same match as in ReturnEquippedItems, but it returns the saved entry, which
                // carries the upgrade stage that a catalogue item does not have.
                equipped.push_back({.ID = saved.ID, .Stage = saved.Stage, .Equiped = true});
            }
        }
    }
    return equipped;
}

const SkinData* SaveSystem::ReturnEquippedSkin() {
    if (!_skinsConfig || !ReloadSkins()) {
        return nullptr;
    }
    for (const SkinSaveData& saved : _skinsContainer.data) {
        for (const Skin& skin : _skinsConfig->skins) {
            if (saved.Equiped && skin.ID == saved.ID) {
                // The first equipped skin with a catalogue match ends the search, even if its
                // asset reference is empty and gives null.
                return skin.ItemData.Get();
            }
        }
    }
    return nullptr;
}

} // namespace holdout

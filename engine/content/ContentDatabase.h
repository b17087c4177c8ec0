#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/IEngineSystem.h"
#include "engine/core/Math.h"

namespace holdout {

class AssetRegistry;
class ComponentRegistry;
class GameObject;
class Scene;
class Transform;
struct ContentStore;

// Every scene, template and configuration asset of the game, read and checked once at start-up.
//
// Loading validates everything a real load would: JSON types, ranges, unknown and missing fields, and
// every reference, by building each scene and template into a throw-away scene that never wakes. So a
// content folder that loads without errors builds without errors, and `--check-content` is this call.
//
// The database must outlive every scene built from it (TemplateRef and AssetRef point into it), and the
// registries given to Load must outlive the database.
class ContentDatabase final : public ISceneSource {
public:
    ContentDatabase();
    ~ContentDatabase() override;
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // Reads content/build.json, its scenes, templates/ and assets/. Replaces anything loaded before, so
    // template and asset references taken from an earlier load must not be used afterwards.
    std::vector<ContentError> Load(const std::filesystem::path& contentDir, const ComponentRegistry& components,
                                   const AssetRegistry& assets);
    // The same from texts in memory: scenes in build order, templates and assets in any order.
    std::vector<ContentError> LoadFromMemory(const ContentFiles& files, const ComponentRegistry& components,
                                             const AssetRegistry& assets);

    // ISceneSource: scenes by build index. Build creates the objects, sets every field and resolves every
    // reference, and only then wakes them, in hierarchy order.
    int SceneCount() const override;
    std::string SceneName(int buildIndex) const override;
    bool Build(Scene& scene, int buildIndex) override;
    // -1 when no scene in the build has that name.
    int FindScene(std::string_view name) const;

    // Empty when there is no such template.
    TemplateRef FindTemplate(std::string_view name) const;
    // A fresh copy of the template at a world pose, under `parent` when given; its behaviours wake (and
    // are enabled) before this returns. Throws MissingReferenceError on an empty reference.
    GameObject& Instantiate(Scene& scene, const TemplateRef& which, Vec3 position, Quat rotation,
                            Transform* parent = nullptr) const;
    // At the template's own local pose under `parent`.
    GameObject& Instantiate(Scene& scene, const TemplateRef& which, Transform* parent = nullptr) const;

    // The asset with that id if it is an A; null otherwise.
    template <typename A> const A* FindAsset(std::string_view id) const {
        return static_cast<const A*>(FindAssetOfType(id, typeid(A)));
    }
    template <typename A> AssetRef<A> FindAssetRef(std::string_view id) const {
        const A* asset = FindAsset<A>(id);
        return asset ? AssetRef<A>(asset, std::string(id)) : AssetRef<A>();
    }
    // Every A, in file order (files in path order, then as listed).
    template <typename A> std::vector<const A*> AllAssets() const {
        std::vector<const A*> out;
        for (const void* asset : AllAssetsOfType(typeid(A))) {
            out.push_back(static_cast<const A*>(asset));
        }
        return out;
    }
    // The id an asset was loaded under; empty for anything else.
    std::string AssetId(const void* asset) const;

private:
    const void* FindAssetOfType(std::string_view id, std::type_index type) const;
    std::vector<const void*> AllAssetsOfType(std::type_index type) const;
    GameObject& BuildInstance(Scene& scene, const TemplateRef& which, Transform* parent, const Vec3* position,
                              const Quat* rotation) const;
    void Validate(std::vector<ContentError>& errors) const;

    std::unique_ptr<ContentStore> _store;
    const ComponentRegistry* _components = nullptr;
    const AssetRegistry* _assetTypes = nullptr;
};

} // namespace holdout

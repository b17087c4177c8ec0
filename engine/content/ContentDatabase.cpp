/*
 * Turns content texts into a store of definitions, and builds scenes and template instances from
 * that store on request. Loading declares the templates and assets, reads their bodies and then
 * the scenes, and ends with a trial build of the scenes and unbroken templates to collect their
 * errors. Build and the two Instantiate calls go through ObjectBuilder, then hand the finished
 * objects to Scene::FinishConstruction. A load must come first, because building needs the
 * component registry whose address it keeps.
 */
#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDefinitions.h"
#include "engine/content/ContentParser.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace holdout {
namespace {

// Cuts the folders and the last extension off a path: "content/scenes/Stage1.json" gives "Stage1".
// Only '/' separates folders here, which matches the generic_string paths that ContentFiles makes.
std::string Stem(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

// A template's errors show up again wherever it is instantiated; one report of each is enough.
void RemoveDuplicates(std::vector<ContentError>& errors) {
    std::set<std::string> seen;
    std::vector<ContentError> unique;
    for (ContentError& error : errors) {
        // Two errors count as equal when their printed text is equal. The first one keeps its
        // place, so the order of the report does not change; the text is made before the error is
        // moved from.
        if (seen.insert(error.ToString()).second) {
            unique.push_back(std::move(error));
        }
    }
    errors = std::move(unique);
}

void LogErrors(const std::vector<ContentError>& errors) {
    for (const ContentError& error : errors) {
        Log::Error(error.ToString());
    }
}

} // namespace

ContentDatabase::ContentDatabase() : _store(std::make_unique<ContentStore>()) {}
ContentDatabase::~ContentDatabase() = default;

std::vector<ContentError> ContentDatabase::Load(const std::filesystem::path& contentDir,
                                                const ComponentRegistry& components, const AssetRegistry& assets) {
    std::vector<ContentError> errors;
    const ContentFiles files = ContentFiles::ReadDirectory(contentDir, errors);
    std::vector<ContentError> more = LoadFromMemory(files, components, assets);
    // Reading errors come first, then parsing and checking errors. Duplicates are removed only
    // within the second group, inside LoadFromMemory.
    errors.insert(errors.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return errors;
}

std::vector<ContentError> ContentDatabase::LoadFromMemory(const ContentFiles& files,
                                                          const ComponentRegistry& components,
                                                          const AssetRegistry& assets) {
    // A fresh store drops what an earlier load held, along with the definitions that old
    // references point to.
    _store = std::make_unique<ContentStore>();
    _components = &components;
    _assetTypes = &assets;
    std::vector<ContentError> errors;
    ContentParser parser(*_store, *this, components, assets, errors);

    // Names before bodies, so templates, assets and scenes may refer to each other in any order.
    std::vector<std::pair<TemplateDef*, Json>> templates;
    for (const ContentFile& file : files.templates) {
        if (auto document = ParseContentJson(file.path, file.text, errors)) {
            if (TemplateDef* definition = parser.DeclareTemplate(file.path, *document)) {
                templates.emplace_back(definition, std::move(*document));
            }
        }
    }
    std::vector<Json> assetDocuments;
    // The declared pairs point into these documents, so the documents must live until the fields
    // are read. Reserving one slot per file keeps the vector from reallocating meanwhile; a file
    // that fails to parse just leaves a slot unused.
    assetDocuments.reserve(files.assets.size());
    std::vector<std::pair<AssetRecord*, const Json*>> declared;
    for (const ContentFile& file : files.assets) {
        if (auto document = ParseContentJson(file.path, file.text, errors)) {
            assetDocuments.push_back(std::move(*document));
            auto inFile = parser.DeclareAssets(file.path, assetDocuments.back());
            declared.insert(declared.end(), inFile.begin(), inFile.end());
        }
    }
    for (const auto& [asset, fields] : declared) {
        parser.ReadAssetFields(*asset, fields);
    }
    for (auto& [definition, document] : templates) {
        parser.ReadTemplate(*definition, document);
    }
    // Needs every template body read, and must come before Validate, which relies on the broken
    // flags it sets.
    parser.CheckTemplateCycles();
    for (const ContentFile& file : files.scenes) {
        SceneDef scene;
        // A missing or unparsable scene still takes its slot, with no objects, because the
        // position in the list is the build index. If the second of three files is missing, the
        // third keeps index 2.
        if (!file.missing) {
            if (auto document = ParseContentJson(file.path, file.text, errors)) {
                scene = parser.ReadScene(file.path, *document);
            }
        }
        // Set here as well as in ReadScene, since a scene that failed to parse never got there.
        scene.file = file.path;
        if (scene.name.empty()) {
            scene.name = Stem(file.path);
        }
        _store->scenes.push_back(std::move(scene));
    }
    Validate(errors);
    RemoveDuplicates(errors);
    return errors;
}

void ContentDatabase::Validate(std::vector<ContentError>& errors) const {
    // Built into scenes of a private engine that never runs: fields and references are checked by the
    // very code that builds them for real, and nothing wakes. The scenes are freed without callbacks.
    Engine scratch;
    for (const auto& definition : _store->templates) {
        // A broken template is part of an instance cycle, so expanding it would never end.
        if (definition->broken) {
            continue;
        }
        Scene scene(scratch, -1, "check " + definition->name);
        ObjectBuilder(scene, *_components, errors).BuildTemplate(*definition, nullptr);
    }
    for (const SceneDef& definition : _store->scenes) {
        Scene scene(scratch, -1, "check " + definition.name);
        ObjectBuilder(scene, *_components, errors).BuildScene(definition);
    }
}

int ContentDatabase::SceneCount() const {
    return static_cast<int>(_store->scenes.size());
}

std::string ContentDatabase::SceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        return {};
    }
    return _store->scenes[static_cast<size_t>(buildIndex)].name;
}

int ContentDatabase::FindScene(std::string_view name) const {
    for (size_t i = 0; i < _store->scenes.size(); ++i) {
        if (_store->scenes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ContentDatabase::Build(Scene& scene, int buildIndex) {
    // The bounds are checked before the cast to size_t, where -1 would become a huge index.
    // _components is null until the first load.
    if (buildIndex < 0 || buildIndex >= SceneCount() || _components == nullptr) {
        Log::Error("No scene with build index {} in the content ({} scenes)", buildIndex, SceneCount());
        return false;
    }
    std::vector<ContentError> errors;
    const std::vector<GameObject*> roots =
        ObjectBuilder(scene, *_components, errors).BuildScene(_store->scenes[static_cast<size_t>(buildIndex)]);
    if (!errors.empty()) {
        // Running half a scene would only hide the problem; the objects stay asleep until unloaded.
        LogErrors(errors);
        return false;
    }
    scene.FinishConstruction(roots);
    return true;
}

TemplateRef ContentDatabase::FindTemplate(std::string_view name) const {
    const auto it = _store->templatesByName.find(name);
    return it == _store->templatesByName.end() ? TemplateRef() : TemplateRef(it->second, this);
}

GameObject& ContentDatabase::Instantiate(Scene& scene, const TemplateRef& which, Vec3 position, Quat rotation,
                                         Transform* parent) const {
    return BuildInstance(scene, which, parent, &position, &rotation);
}

GameObject& ContentDatabase::Instantiate(Scene& scene, const TemplateRef& which, Transform* parent) const {
    // Null pose pointers mean the root keeps the pose the template gives it.
    return BuildInstance(scene, which, parent, nullptr, nullptr);
}

GameObject& ContentDatabase::BuildInstance(Scene& scene, const TemplateRef& which, Transform* parent,
                                           const Vec3* position, const Quat* rotation) const {
    if (!which) {
        throw MissingReferenceError("instantiating an empty template reference");
    }
    if (_components == nullptr) {
        throw std::logic_error("instantiating from a content database that was never loaded");
    }
    std::vector<ContentError> errors;
    GameObject& root = ObjectBuilder(scene, *_components, errors).BuildTemplate(*which.Definition(), parent);
    // Position and rotation are set after the root is built under its parent and before
    // FinishConstruction, so behaviours that wake there already see the final pose.
    if (position != nullptr) {
        root.GetTransform().SetPosition(*position);
    }
    if (rotation != nullptr) {
        root.GetTransform().SetRotation(*rotation);
    }
    // Only content that failed its load can get here with errors; the object is still handed back whole.
    LogErrors(errors);
    scene.FinishConstruction({&root});
    return root;
}

const void* ContentDatabase::FindAssetOfType(std::string_view id, std::type_index type) const {
    const auto it = _store->assetsById.find(id);
    // The type must match exactly: asking for a base class of the stored asset gives null.
    // FindAsset casts the returned void pointer straight to its type, which is valid only for the
    // exact type.
    if (it == _store->assetsById.end() || it->second->type->type != type) {
        return nullptr;
    }
    return it->second->object.get();
}

std::vector<const void*> ContentDatabase::AllAssetsOfType(std::type_index type) const {
    std::vector<const void*> out;
    for (const auto& asset : _store->assets) {
        if (asset->type->type == type) {
            out.push_back(asset->object.get());
        }
    }
    return out;
}

std::string ContentDatabase::AssetId(const void* asset) const {
    // A linear scan by address, since the store has no index from object to id.
    for (const auto& record : _store->assets) {
        if (record->object.get() == asset) {
            return record->id;
        }
    }
    return {};
}

} // namespace holdout

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeDescription.h"
#include "engine/core/Math.h"

namespace holdout {

struct AssetType;
struct ComponentType;
struct TemplateDef;

// The in-memory form content is parsed into once at load. Every value has already been read and
// checked, so building objects from it (a scene, or a pooled template many times a second) only
// creates objects, copies values and looks up ids.

struct ComponentDef {
    const ComponentType* type = nullptr; // null when the name is unknown (reported at load)
    std::string typeName;
    bool enabled = true;
    std::vector<FieldSetter> setters; // in description order
};

struct ObjectDef {
    std::string id;    // empty when nothing refers to the object
    std::string label; // how errors name it: the id, else its path of names in the file
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;

    // A template instance: the template's tree, with the values above that the instance states.
    const TemplateDef* instanceOf = nullptr;
    struct Overrides {
        bool name = false;
        bool tag = false;
        bool layer = false;
        bool active = false;
        bool position = false;
        bool rotation = false;
        bool scale = false;
    } overrides;
};

struct TemplateDef {
    std::string name;
    std::string file;
    ObjectDef root;
    bool broken = false; // failed to read, or instantiates itself: never expanded
};

struct SceneDef {
    std::string name;
    std::string file;
    std::vector<ObjectDef> roots;
};

struct AssetRecord {
    std::string id;
    std::string file;
    const AssetType* type = nullptr;
    std::shared_ptr<void> object;
};

// Everything a database holds once loaded.
struct ContentStore {
    std::vector<std::unique_ptr<TemplateDef>> templates; // file order
    std::map<std::string, TemplateDef*, std::less<>> templatesByName;
    std::vector<std::unique_ptr<AssetRecord>> assets; // file order
    std::map<std::string, AssetRecord*, std::less<>> assetsById;
    std::vector<SceneDef> scenes; // build order
};

} // namespace holdout

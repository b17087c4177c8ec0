/*
 * Turns parsed JSON documents into the definitions of a ContentStore, collecting problems in an
 * error list instead of stopping at the first. Work goes in two passes: DeclareTemplate and
 * DeclareAssets put names and ids into the store, then ReadTemplate, ReadAssetFields and ReadScene
 * read the bodies. All files must be declared before bodies are read, or a reference to something
 * declared later would be reported as unknown. CheckTemplateCycles comes last, because it walks
 * the finished template trees. The parser carries a current file, object and component, set
 * through At, which Error stamps on what it reports.
 */
#include "engine/content/ContentParser.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/BuildContext.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldTraits.h"

namespace holdout {
namespace {

// Assets live in no scene: their fields never resolve object ids (registration refuses such fields).
class AssetBuild final : public BuildContext {
public:
    explicit AssetBuild(ContentParser& parser) : _parser(&parser) {}
    GameObject* FindObject(const std::string& /*id*/) const override { return nullptr; }
    // Goes through the parser, so a problem found while a setter runs carries the asset's file, id
    // and type that ReadAssetFields put in place.
    void Error(const std::string& path, std::string message) override { _parser->Error(path, std::move(message)); }
    // Assets are built without a component registry, so this is the implementation's own C++ name
    // for the type, which may be mangled.
    std::string TypeName(const std::type_info& type) const override { return type.name(); }

private:
    ContentParser* _parser;
};

// Builds the position of a list entry for error paths: Index("components", 2) gives
// "components[2]".
std::string Index(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

} // namespace

// Keeps only addresses, so all five arguments must outlive the parser. The store also ends up
// holding pointers to the registries' type entries, so the registries must outlive the store as
// well.
ContentParser::ContentParser(ContentStore& store, const ContentDatabase& database, const ComponentRegistry& components,
                             const AssetRegistry& assets, std::vector<ContentError>& errors)
    : _store(&store), _database(&database), _components(&components), _assets(&assets), _errors(&errors) {}

// Replaces all three parts of the context together, so a call that names only a file also drops
// the object and component of whatever was read before. Callers pass _file back in to keep the
// file; that self-assignment leaves the string unchanged.
void ContentParser::At(const std::string& file, const std::string& object, const std::string& component) {
    _file = file;
    _object = object;
    _component = component;
}

void ContentParser::Error(const std::string& path, std::string message) {
    _errors->push_back({_file, _object, path, std::move(message), _component});
}

// For problems of the file itself: leaves object and component empty whatever the current context
// holds, so they are not blamed on the last thing read.
void ContentParser::FileError(std::string field, std::string message) {
    _errors->push_back({_file, {}, std::move(field), std::move(message), {}});
}

// Reports each key of j that is not in the allowed list, with the closest allowed name as a hint
// when there is one, and returns false if there was any. Reading goes on regardless, so a misspelt
// optional key is reported here while its value stays at the default. With prefix "components[0]",
// the key "enabeld" is reported at "components[0].enabeld".
bool ContentParser::CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& prefix) {
    bool ok = true;
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&key](const char* a) { return key == a; })) {
            std::vector<std::string_view> names(allowed.begin(), allowed.end());
            std::string message = "no such key";
            if (const std::string near = TypeDescription::Closest(key, names); !near.empty()) {
                message += " (did you mean '" + near + "'?)";
            }
            Error(prefix.empty() ? key : fmt::format("{}.{}", prefix, key), std::move(message));
            ok = false;
        }
    }
    return ok;
}

// Needs only the declaration, so a field may refer to a template whose body has not been read yet.
// On failure the error is already reported and out is left as it was.
bool ContentParser::FindTemplate(const std::string& name, const std::string& path, TemplateRef& out) {
    const auto it = _store->templatesByName.find(name);
    if (it == _store->templatesByName.end()) {
        Error(path, "no template named '" + name + "'");
        return false;
    }
    out = TemplateRef(it->second, _database);
    return true;
}

// The address is that of the object made in DeclareAssets and stays the same when its fields are
// filled in later, so assets can refer to each other in any order, even mutually.
const void* ContentParser::FindAsset(const std::string& id, std::type_index type, const std::string& path) {
    const auto it = _store->assetsById.find(id);
    if (it == _store->assetsById.end()) {
        Error(path, "no asset with id '" + id + "'");
        return nullptr;
    }
    const AssetRecord& asset = *it->second;
    // The type must match exactly; an asset of a derived type is refused. The result is an untyped
    // pointer, so the caller may only cast it to the type it asked for.
    if (asset.type->type != type) {
        // Null when the requested type itself was never registered, in which case the message has
        // no name to give.
        const AssetType* wanted = _assets->Find(type);
        Error(path, "asset '" + id + "' is a " + asset.type->name + ", not a " +
                        (wanted ? wanted->name : std::string("type the registry knows")));
        return nullptr;
    }
    return asset.object.get();
}

// Records the template's name and file, leaving its object for ReadTemplate. Returns null, with
// the error reported and nothing stored, when the document has no usable name or the name is
// taken; the first definition keeps the name.
TemplateDef* ContentParser::DeclareTemplate(const std::string& file, const Json& document) {
    At(file);
    if (!document.is_object()) {
        FileError({}, R"(expected a template: { "name": ..., "object": { ... } })");
        return nullptr;
    }
    const auto name = document.find("name");
    if (name == document.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        FileError("name", "a template needs a name (a string)");
        return nullptr;
    }
    const auto& text = name->get_ref<const std::string&>();
    if (const auto other = _store->templatesByName.find(text); other != _store->templatesByName.end()) {
        FileError("name", "template '" + text + "' is also defined in " + other->second->file);
        return nullptr;
    }
    auto definition = std::make_unique<TemplateDef>();
    definition->name = text;
    definition->file = file;
    // The vector owns the definition and the map only borrows it. The definition sits on the heap,
    // so this pointer stays good while the vector grows, which the map, template references and
    // ObjectDef::instanceOf rely on.
    TemplateDef* raw = definition.get();
    _store->templates.push_back(std::move(definition));
    _store->templatesByName.emplace(text, raw);
    return raw;
}

// Creates the assets of one file and returns each with its "fields" value for ReadAssetFields.
// Those pointers lead into the document, so it must stay alive and unchanged until the fields have
// been read. Entries that cannot be declared are reported and left out.
std::vector<std::pair<AssetRecord*, const Json*>> ContentParser::DeclareAssets(const std::string& file,
                                                                               const Json& document) {
    std::vector<std::pair<AssetRecord*, const Json*>> declared;
    At(file);
    // The order of these tests matters: indexing a const JSON object by a key it lacks is
    // undefined, so contains must come before document["assets"].
    if (!document.is_object() || !document.contains("assets") || !document["assets"].is_array()) {
        FileError({}, R"(expected an asset file: { "assets": [ ... ] })");
        return declared;
    }
    CheckKeys(document, {"assets"});
    const Json& list = document["assets"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = Index("assets", i);
        At(file);
        if (!entry.is_object()) {
            FileError(where, R"(expected { "type": ..., "id": ..., "fields": { ... } })");
            continue;
        }
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
            FileError(where + ".id", "an asset needs an id (a string)");
            continue;
        }
        const auto& idText = id->get_ref<const std::string&>();
        At(file, idText);
        CheckKeys(entry, {"type", "id", "fields"});
        const auto type = entry.find("type");
        const AssetType* assetType = nullptr;
        // A bad type does not end the entry at once: the id check below still runs, so an entry
        // with both faults has both reported in one load.
        if (type == entry.end() || !type->is_string()) {
            Error("type", "an asset needs a type (a string)");
        } else if (assetType = _assets->Find(type->get_ref<const std::string&>()); assetType == nullptr) {
            std::vector<std::string_view> names;
            for (const auto& t : _assets->Types()) {
                names.emplace_back(t->name);
            }
            std::string message = "unknown asset type '" + type->get<std::string>() + "'";
            if (const std::string near = TypeDescription::Closest(type->get_ref<const std::string&>(), names);
                !near.empty()) {
                message += " (did you mean '" + near + "'?)";
            }
            Error("type", std::move(message));
        }
        // Ids share one namespace across all asset types and files, because references look them
        // up by id alone. The first asset keeps the id.
        if (const auto other = _store->assetsById.find(idText); other != _store->assetsById.end()) {
            Error("id", "asset id '" + idText + "' is also used in " + other->second->file);
            continue;
        }
        if (assetType == nullptr) {
            continue;
        }
        auto record = std::make_unique<AssetRecord>();
        record->id = idText;
        record->file = file;
        record->type = assetType;
        // The object exists from here on with default values and its id, which is what lets
        // FindAsset hand out its address before the fields are read.
        record->object = assetType->create(idText);
        AssetRecord* raw = record.get();
        _store->assets.push_back(std::move(record));
        _store->assetsById.emplace(idText, raw);
        const auto fields = entry.find("fields");
        // A null pointer stands for an entry without "fields"; ReadAssetFields treats it as an
        // empty object.
        declared.emplace_back(raw, fields == entry.end() ? nullptr : &*fields);
    }
    return declared;
}

// Decodes the fields into setters and runs them at once on the asset's single object. A
// component's setters are instead kept in its ComponentDef, since they have to run for each object
// built from it.
void ContentParser::ReadAssetFields(AssetRecord& asset, const Json* fields) {
    At(asset.file, asset.id, asset.type->name);
    std::vector<FieldSetter> setters;
    // Without "fields" an empty object is decoded, so the type's description still gets to check
    // what is absent.
    asset.type->description.Decode(fields ? *fields : Json::object(), *this, {}, setters);
    AssetBuild build(*this);
    for (const FieldSetter& setter : setters) {
        setter(asset.object.get(), build);
    }
}

void ContentParser::ReadTemplate(TemplateDef& definition, const Json& document) {
    At(definition.file);
    // Ids are unique per file, so each template or scene starts with an empty set.
    _fileIds.clear();
    CheckKeys(document, {"name", "object"});
    const auto object = document.find("object");
    if (object == document.end()) {
        // The template stays declared with a bare named root, so instances of it in other files
        // still resolve and do not add errors of their own.
        FileError("object", "a template needs its object");
        definition.root.name = definition.name;
        definition.root.label = definition.name;
        return;
    }
    // A template's root is named after the template unless it says otherwise.
    definition.root = ReadObject(*object, {}, "object", definition.name);
}

// Returns a definition even when the document is unusable, with at least its file set and whatever
// else could be read. A missing name does not keep the objects from being read and checked.
SceneDef ContentParser::ReadScene(const std::string& file, const Json& document) {
    SceneDef scene;
    scene.file = file;
    At(file);
    _fileIds.clear();
    if (!document.is_object()) {
        FileError({}, R"(expected a scene: { "name": ..., "objects": [ ... ] })");
        return scene;
    }
    CheckKeys(document, {"name", "objects"});
    const auto name = document.find("name");
    if (name == document.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        FileError("name", "a scene needs a name (a string)");
    } else {
        scene.name = name->get<std::string>();
    }
    const auto objects = document.find("objects");
    // A scene without "objects" is valid and simply empty.
    if (objects == document.end()) {
        return scene;
    }
    if (!objects->is_array()) {
        FileError("objects", "expected a list of objects, got " + DescribeJson(*objects));
        return scene;
    }
    for (size_t i = 0; i < objects->size(); ++i) {
        scene.roots.push_back(ReadObject((*objects)[i], {}, Index("objects", i)));
    }
    return scene;
}

// Reads one object and, through ReadChildren, the tree below it. parentPath is the chain of names
// above it, and where is its position in the JSON, used while no name is known. The label is the
// id if there is one, else the path: "Arm" under "Robot" is "Robot/Arm", or "arm1" with that id.
// Children's paths are built from names either way, so a "Hand" below it is "Robot/Arm/Hand".
ObjectDef ContentParser::ReadObject(const Json& j, const std::string& parentPath, const std::string& where,
                                    const std::string& defaultName) {
    ObjectDef object;
    if (!defaultName.empty()) {
        object.name = defaultName;
    }
    At(_file);
    if (!j.is_object()) {
        object.label = where;
        At(_file, where);
        Error({}, "expected an object, got " + DescribeJson(j));
        return object;
    }
    // Name and id first: every later message names the object by them.
    const auto templ = j.find("template");
    if (templ != j.end()) {
        // The label is not settled yet, so this error goes by position. An unknown template name
        // is held back until the label is known.
        if (!templ->is_string()) {
            At(_file, where);
            Error("template", "expected a template name, got " + DescribeJson(*templ));
        } else if (const auto it = _store->templatesByName.find(templ->get_ref<const std::string&>());
                   it != _store->templatesByName.end()) {
            object.instanceOf = it->second;
            // An instance takes its template's name unless it states one; an unknown template
            // lends the name that was asked for, so the label still means something to the author.
            object.name = it->second->name;
        } else {
            object.name = templ->get<std::string>();
        }
    }
    // A name that is not a string is passed over here and reported by ReadObjectCommon, once
    // errors can carry the label.
    if (const auto name = j.find("name"); name != j.end() && name->is_string()) {
        object.name = name->get<std::string>();
        object.overrides.name = true;
    }
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    object.label = path;
    if (const auto id = j.find("id"); id != j.end()) {
        if (id->is_string() && !id->get_ref<const std::string&>().empty()) {
            object.id = id->get<std::string>();
            object.label = object.id;
            // Only ids written in this file count. A template's tree is not expanded here, so two
            // instances of one template do not clash over the ids inside it.
            if (!_fileIds.insert(object.id).second) {
                At(_file, object.label);
                Error("id", "id '" + object.id + "' is used by another object in this file");
            }
        } else {
            // The object goes on without an id and keeps its path as label.
            At(_file, path);
            Error("id", "expected an id (a non-empty string), got " + DescribeJson(*id));
        }
    }
    At(_file, object.label);
    if (templ != j.end()) {
        // An instance cannot have "components" or "children": they are reported as unknown keys,
        // and the return below skips reading them.
        CheckKeys(j, {"template", "id", "name", "tag", "layer", "active", "position", "rotation", "scale"});
        if (templ->is_string() && object.instanceOf == nullptr) {
            std::vector<std::string_view> names;
            for (const auto& [n, definition] : _store->templatesByName) {
                names.emplace_back(n);
            }
            std::string message = "no template named '" + templ->get<std::string>() + "'";
            if (const std::string near = TypeDescription::Closest(templ->get_ref<const std::string&>(), names);
                !near.empty()) {
                message += " (did you mean '" + near + "'?)";
            }
            Error("template", std::move(message));
        }
        ReadObjectCommon(j, object);
        return object;
    }
    CheckKeys(j, {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
    ReadObjectCommon(j, object);
    if (const auto components = j.find("components"); components != j.end()) {
        ReadComponents(*components, object);
    }
    if (const auto children = j.find("children"); children != j.end()) {
        ReadChildren(*children, object, path);
    }
    return object;
}

// Reads the values that plain objects and template instances share. Expects the context to be at
// this object already. An absent key leaves both the default value and its override flag alone, so
// an instance marks only what it states itself.
void ContentParser::ReadObjectCommon(const Json& j, ObjectDef& object) {
    if (const auto name = j.find("name"); name != j.end() && !name->is_string()) {
        Error("name", "expected a string, got " + DescribeJson(*name));
    }
    if (const auto tag = j.find("tag"); tag != j.end()) {
        const std::string field = "tag";
        object.overrides.tag = FieldReader::String(*tag, object.tag, *this, FieldPath(field));
    }
    if (const auto layer = j.find("layer"); layer != j.end()) {
        // The limits of 0 to 31 are the range content may use; the int limits passed along are
        // those of the type the value is stored in.
        FieldInfo layers;
        layers.min = 0;
        layers.max = 31;
        const std::string field = "layer";
        long long value = 0;
        object.overrides.layer = FieldReader::Integer(*layer, value, std::numeric_limits<int>::lowest(),
                                                      std::numeric_limits<int>::max(), layers, *this, FieldPath(field));
        object.layer = static_cast<int>(value);
    }
    if (const auto active = j.find("active"); active != j.end()) {
        const std::string field = "active";
        object.overrides.active = FieldReader::Bool(*active, object.active, *this, FieldPath(field));
    }
    if (const auto position = j.find("position"); position != j.end()) {
        const std::string field = "position";
        // Writes three floats starting at the first, so it relies on Vec3 keeping its components
        // next to each other.
        object.overrides.position = FieldReader::Floats(*position, &object.position[0], 3, *this, FieldPath(field));
    }
    if (const auto rotation = j.find("rotation"); rotation != j.end()) {
        const std::string field = "rotation";
        object.overrides.rotation = FieldReader::Rotation(*rotation, object.rotation, *this, FieldPath(field));
    }
    if (const auto scale = j.find("scale"); scale != j.end()) {
        const std::string field = "scale";
        object.overrides.scale = FieldReader::Floats(*scale, &object.scale[0], 3, *this, FieldPath(field));
    }
}

void ContentParser::ReadComponents(const Json& list, ObjectDef& object) {
    if (!list.is_array()) {
        Error("components", "expected a list of components, got " + DescribeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = Index("components", i);
        // Drops the component type set for the previous entry; otherwise a malformed entry would
        // be reported as belonging to that component.
        At(_file, object.label);
        if (!entry.is_object()) {
            Error(where, R"(expected { "type": ..., "fields": { ... } }, got )" + DescribeJson(entry));
            continue;
        }
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            Error(where + ".type", "a component needs a type (a string)");
            continue;
        }
        ComponentDef component;
        component.typeName = type->get<std::string>();
        component.type = _components->Find(component.typeName);
        // The entry is dropped after the report, so the components stored here all have a type,
        // and their fields are not checked because there is no description to check them against.
        if (component.type == nullptr) {
            std::vector<std::string_view> names;
            for (const auto& t : _components->Types()) {
                names.emplace_back(t->name);
            }
            std::string message = "unknown component type '" + component.typeName + "'";
            if (const std::string near = TypeDescription::Closest(component.typeName, names); !near.empty()) {
                message += " (did you mean '" + near + "'?)";
            }
            Error(where + ".type", std::move(message));
            continue;
        }
        At(_file, object.label, component.typeName);
        CheckKeys(entry, {"type", "enabled", "fields"}, where);
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            const std::string field = where + ".enabled";
            FieldReader::Bool(*enabled, component.enabled, *this, FieldPath(field));
            if (!component.enabled && !component.type->isBehaviour) {
                // Enabled is put back to true after the report, so a stored definition is disabled
                // only if its type is a behaviour.
                Error(field, component.typeName + " is not a behaviour and cannot be disabled");
                component.enabled = true;
            }
        }
        const auto fields = entry.find("fields");
        // Paths start empty here because the context already names the component: a bad value is
        // reported at "_speed", not at "components[0].fields._speed".
        component.type->description.Decode(fields == entry.end() ? Json::object() : *fields, *this, {},
                                           component.setters);
        object.components.push_back(std::move(component));
    }
    // Back to the object alone, so that an error about its "children" is not pinned on the last
    // component.
    At(_file, object.label);
}

// Each child moves the context to itself and the parent's is not restored afterwards, so anything
// to be reported against the parent has to come before the loop, or call At first.
void ContentParser::ReadChildren(const Json& list, ObjectDef& object, const std::string& path) {
    if (!list.is_array()) {
        Error("children", "expected a list of objects, got " + DescribeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        object.children.push_back(ReadObject(list[i], path, path + "/" + Index("children", i)));
    }
}

// Starts a walk from each template, since a cycle need not be reachable from the first. The set of
// finished templates is shared between the walks, while the stack holds only the current chain.
void ContentParser::CheckTemplateCycles() {
    std::set<const TemplateDef*> done;
    for (const auto& definition : _store->templates) {
        std::vector<TemplateDef*> stack;
        Visit(*definition, stack, done);
    }
}

namespace {
// Gathers the instances in a template's own tree, its root included, parents before children. It
// does not look inside the templates they name; Visit follows those. The pointers lead into the
// tree, which must not change while they are in use.
void CollectInstances(const ObjectDef& object, std::vector<const ObjectDef*>& out) {
    if (object.instanceOf != nullptr) {
        out.push_back(&object);
    }
    for (const ObjectDef& child : object.children) {
        CollectInstances(child, out);
    }
}
} // namespace

// Walks depth first along the templates a template instantiates; meeting one that is still on the
// stack closes a cycle. If A holds B, B holds C and C holds B, the stack is A, B, C when B turns
// up again: B and C are marked broken, A is not, and the message reads "B -> C -> B". A template
// that holds itself gives "A -> A".
void ContentParser::Visit(TemplateDef& definition, std::vector<TemplateDef*>& stack,
                          std::set<const TemplateDef*>& done) {
    // A finished template is not walked again, so each instance is examined once however many
    // templates lead to it.
    if (done.contains(&definition)) {
        return;
    }
    stack.push_back(&definition);
    std::vector<const ObjectDef*> instances;
    CollectInstances(definition.root, instances);
    for (const ObjectDef* instance : instances) {
        // instanceOf points to const, so the definition is fetched again by name to be able to
        // mark it. The lookup cannot fail, as ReadObject took the pointer from this same map.
        TemplateDef& target = *_store->templatesByName.at(instance->instanceOf->name);
        const auto onStack = std::find(stack.begin(), stack.end(), &target);
        if (onStack != stack.end()) {
            std::string chain;
            for (auto it = onStack; it != stack.end(); ++it) {
                chain += (*it)->name + " -> ";
                (*it)->broken = true;
            }
            // The error goes to the instance that closes the cycle, in the file of the template
            // that holds it.
            At(definition.file, instance->label);
            Error("template", "template instances form a cycle: " + chain + target.name);
            // Not descending into a template already on the stack is what ends the recursion.
            continue;
        }
        Visit(target, stack, done);
    }
    stack.pop_back();
    done.insert(&definition);
}

} // namespace holdout

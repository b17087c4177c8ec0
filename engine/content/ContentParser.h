#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentDefinitions.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "engine/content/DecodeContext.h"

namespace holdout {

class AssetRegistry;
class ComponentRegistry;
class ContentDatabase;

// Reads content JSON into the database's in-memory form, reporting every problem with its file, object
// and field. The database drives it in passes so that anything can refer to anything: template names
// first, then asset ids, then asset fields, template bodies and scenes.
class ContentParser final : public DecodeContext {
public:
    ContentParser(ContentStore& store, const ContentDatabase& database, const ComponentRegistry& components,
                  const AssetRegistry& assets, std::vector<ContentError>& errors);

    // Pass 1: a template's name; its body is read later. Null when the file is not a template.
    TemplateDef* DeclareTemplate(const std::string& file, const Json& document);
    // Pass 2: the assets of one file, created empty; returns each with the JSON of its fields.
    std::vector<std::pair<AssetRecord*, const Json*>> DeclareAssets(const std::string& file, const Json& document);
    // Pass 3: fields of assets, bodies of templates, scenes.
    void ReadAssetFields(AssetRecord& asset, const Json* fields);
    void ReadTemplate(TemplateDef& definition, const Json& document);
    SceneDef ReadScene(const std::string& file, const Json& document);
    // Pass 4: a template that contains an instance of itself, at any depth, is marked broken.
    void CheckTemplateCycles();

    void Error(const std::string& path, std::string message) override;
    bool FindTemplate(const std::string& name, const std::string& path, TemplateRef& out) override;
    const void* FindAsset(const std::string& id, std::type_index type, const std::string& path) override;

private:
    ObjectDef ReadObject(const Json& j, const std::string& parentPath, const std::string& where,
                         const std::string& defaultName = {});
    void ReadObjectCommon(const Json& j, ObjectDef& object);
    void ReadComponents(const Json& list, ObjectDef& object);
    void ReadChildren(const Json& list, ObjectDef& object, const std::string& path);
    void FileError(std::string field, std::string message);
    void At(const std::string& file, const std::string& object = {}, const std::string& component = {});
    bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& prefix = {});
    void Visit(TemplateDef& definition, std::vector<TemplateDef*>& stack, std::set<const TemplateDef*>& done);

    ContentStore* _store;
    const ContentDatabase* _database;
    const ComponentRegistry* _components;
    const AssetRegistry* _assets;
    std::vector<ContentError>* _errors;
    std::string _file;
    std::string _object;
    std::string _component;
    std::set<std::string> _fileIds; // ids of the file being read, for duplicates
};

} // namespace holdout

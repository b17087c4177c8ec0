/*
 * Turns JSON texts into in-memory content files, loads them into a content database and runs the
 * resulting scene in an engine, one fixed-length frame at a time. The order in the constructor
 * matters: both registries are filled before the load that receives them, and the engine has its
 * preferences and scene source before a scene is requested. Content errors, a scene that fails to
 * build and lookups that find nothing all surface as std::runtime_error.
 */
#include "tests/engine/content/SceneFixture.h"

#include <cmath>
#include <memory>

#include "engine/content/EngineComponentTypes.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace holdout::testing {
namespace {

// Parses with exceptions off, so malformed text yields a value that is not an object and takes the
// numbered path. A text with "name": "Gun" gives content/templates/Gun.json; an unnamed or
// malformed one at index 2 gives content/templates/template2.json.
std::string TemplatePath(const std::string& text, size_t index) {
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_object() && document.contains("name") && document["name"].is_string()) {
        return "content/templates/" + document["name"].get<std::string>() + ".json";
    }
    return "content/templates/template" + std::to_string(index) + ".json";
}

} // namespace

ContentFiles MemoryContent(std::string sceneJson, const std::vector<std::string>& templates,
                           const std::vector<std::string>& assetFiles) {
    ContentFiles files;
    files.scenes.push_back({"content/scenes/Test.json", std::move(sceneJson), false});
    for (size_t i = 0; i < templates.size(); ++i) {
        files.templates.push_back({TemplatePath(templates[i], i), templates[i], false});
    }
    for (size_t i = 0; i < assetFiles.size(); ++i) {
        files.assets.push_back({"content/assets/test" + std::to_string(i) + ".json", assetFiles[i], false});
    }
    return files;
}

SceneFixture::SceneFixture(std::string sceneJson, SceneFixtureOptions options)
    : _engine(options.engine), _frameSeconds(options.frameSeconds) {
    RegisterEngineComponents(_components);
    if (options.components) {
        options.components(_components);
    }
    if (options.assets) {
        options.assets(_assets);
    }
    const auto errors = _content.LoadFromMemory(
        MemoryContent(std::move(sceneJson), options.templates, options.assetFiles), _components, _assets);
    if (!errors.empty()) {
        throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
    }
    _engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
    _engine.SetSceneSource(_content);
    _engine.LoadScene(0);
    if (_engine.HasFatalError() || !_engine.HasActiveScene()) {
        throw std::runtime_error("the scene could not be built");
    }
}

void SceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _engine.Step(_frameSeconds);
    }
}

void SceneFixture::StepSeconds(float seconds) {
    // Rounds up to whole frames, less a small tolerance for float division. At 1/60 s, 0.51 s is
    // 30.6 frames and runs 31, while a quotient of 30.00001 for 0.5 s still runs 30. Zero runs
    // none.
    Step(static_cast<int>(std::ceil(seconds / _frameSeconds - 1e-4f)));
}

GameObject& SceneFixture::Find(std::string_view path) const {
    GameObject* object = TryFind(path);
    if (object == nullptr) {
        throw std::runtime_error("no object at '" + std::string(path) + "'");
    }
    return *object;
}

GameObject& SceneFixture::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent) {
    const TemplateRef which = _content.FindTemplate(templateName);
    if (!which) {
        throw std::runtime_error("no template named '" + std::string(templateName) + "'");
    }
    return _content.Instantiate(GetScene(), which, position, rotation, parent);
}

} // namespace holdout::testing

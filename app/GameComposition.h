#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/physics/PhysicsSettings.h"

namespace holdout {

class Engine;

// The tuning of the engine's own systems, kept with the rest of the content under settings/.
struct StandardSettings {
    PhysicsSettings physics;
    NavigationSettings navigation;

    // A file left out keeps the defaults; a bad one is reported like any other content error.
    static StandardSettings Load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors);
};

// The content side of the game: every type content may name, and the content itself. The program and
// the scenario tests compose the game the same way through this.
struct GameComposition {
    ComponentRegistry components;
    AssetRegistry assets;
    ContentDatabase content;
    StandardSettings settings;

    GameComposition();
    std::vector<ContentError> LoadContent(const std::filesystem::path& contentDir);
};

// The engine systems every run has, in the frame phases they belong to. A headless run opens no
// browser: web addresses are only logged.
void AddStandardSystems(Engine& engine, const StandardSettings& settings, bool headless = true);

// The content folder: the given one, else $HOLDOUT_CONTENT_DIR, else the one the build was made from.
std::filesystem::path ResolveContentFolder(const std::filesystem::path& overrideDir);

} // namespace holdout

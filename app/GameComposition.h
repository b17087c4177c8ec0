#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/AdMediationSettings.h"
#include "engine/platform/AnalyticsSettings.h"
#include "engine/platform/DeviceSettings.h"
#include "game/autopilot/AutopilotSettings.h"

namespace holdout {

class Engine;

// The tuning of the engine's own systems, kept with the rest of the content under settings/.
struct StandardSettings {
    PhysicsSettings physics;
    NavigationSettings navigation;
    AdMediationSettings ads;
    AnalyticsSettings analytics;
    DeviceSettings device;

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
    // How the scripted player plays (settings/autopilot.json), checked with the rest of the content.
    AutopilotSettings autopilot;

    GameComposition();
    std::vector<ContentError> LoadContent(const std::filesystem::path& contentDir);
};

// The engine systems every run has, in the frame phases they belong to. A headless run opens no
// browser: web addresses are only logged. The analytics stand-ins write their event files into the
// folder the engine's preference store lives in (the data folder); with a store in memory (tests) they
// keep their events in memory only.
void AddStandardSystems(Engine& engine, const StandardSettings& settings, bool headless = true);

// The content folder: the given one, else $HOLDOUT_CONTENT_DIR, else the one the build was made from.
std::filesystem::path ResolveContentFolder(const std::filesystem::path& overrideDir);

} // namespace holdout

#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// Registers the engine's own components that content places: the camera and the UI. Game types are
// registered after these, by the game.
void RegisterEngineComponents(ComponentRegistry& registry);
// The engine's own configuration assets: animation controllers.
void RegisterEngineAssets(AssetRegistry& registry);

} // namespace holdout

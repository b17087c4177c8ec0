#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The backpack, the pickups, the build pads and their views, and the upgrade offer assets.
void RegisterEconomyTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

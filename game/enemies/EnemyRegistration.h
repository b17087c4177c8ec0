#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// Every component and asset type of this subsystem that content may name.
void RegisterEnemyTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

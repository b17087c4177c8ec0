#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// Every component and asset type of the hero, its weapons and its projectiles that content may name.
void RegisterCombatTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

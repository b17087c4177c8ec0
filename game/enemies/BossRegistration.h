#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The boss types content may name.
void RegisterBossTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The helicopter types content may name.
void RegisterHelicopterTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

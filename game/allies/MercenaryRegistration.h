#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The soldiers types content may name.
void RegisterMercenaryTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// Registers every game behaviour and configuration asset that content may name.
void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

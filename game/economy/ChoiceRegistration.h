#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The upgrade-card types content may name.
void RegisterChoiceTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

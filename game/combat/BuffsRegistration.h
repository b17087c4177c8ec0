#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The buffs types content may name.
void RegisterBuffsTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

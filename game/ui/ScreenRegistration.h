#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The end-screen types content may name.
void RegisterScreenTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

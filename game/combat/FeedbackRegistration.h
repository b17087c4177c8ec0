#pragma once

namespace holdout {

class AssetRegistry;
class ComponentRegistry;

// The combat-feedback types content may name.
void RegisterFeedbackTypes(ComponentRegistry& components, AssetRegistry& assets);

} // namespace holdout

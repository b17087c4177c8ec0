#pragma once

namespace holdout {

class ComponentRegistry;

// Registers the framework's behaviours that content may place (the container, waits, utilities).
void RegisterFrameworkTypes(ComponentRegistry& components);

} // namespace holdout

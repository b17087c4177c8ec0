#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace holdout {

// The engine-owned home of a framework service that has no frame phase of its own (pool lists, the
// instance slots of scene services): made on first use, so tests and tools need no extra wiring.
// Must not be called from inside an engine system's scene-change notification, which walks the list.
template <typename T> T& GetOrAddSystem(Engine& engine) {
    if (T* existing = engine.GetSystem<T>()) {
        return *existing;
    }
    return engine.AddSystem(std::make_unique<T>(), {});
}

} // namespace holdout

#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/IEngineSystem.h"

namespace holdout {

class Engine;

// Owns the free lists of every pool type for one engine. The lists outlive scenes on purpose (a scene's
// users clear them when it ends); keeping them here rather than in statics means two engines never see
// each other's parked objects, and the lists go away with their engine.
class PoolRegistry final : public IEngineSystem {
public:
    // Base of one pool type's lists, so the registry can own them without knowing their element types.
    class Storage {
    public:
        virtual ~Storage() = default;

    protected:
        Storage() = default;
        Storage(const Storage&) = default;
        Storage& operator=(const Storage&) = default;
    };

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    static PoolRegistry& Of(Engine& engine);

    // The one instance of pool type P in this engine, made on first use.
    template <typename P> P& Get() {
        std::unique_ptr<Storage>& slot = _pools[std::type_index(typeid(P))];
        if (!slot) {
            slot = std::make_unique<P>();
        }
        return static_cast<P&>(*slot);
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<Storage>> _pools;
};

} // namespace holdout

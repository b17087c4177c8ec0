#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/pools/IPoolObject.h"

namespace holdout::test {

// A pickup that records what the pool told it and hides itself while parked, as the real ones do.
class PooledPickup : public Behaviour, public IPoolObject {
public:
    void OnEnterPool() override {
        ++enters;
        GetGameObject().SetActive(false);
    }
    void OnExitPool() override {
        ++exits;
        GetGameObject().SetActive(true);
    }
    int enters = 0;
    int exits = 0;
};

inline PooledPickup& MakePickup(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name).AddComponent<PooledPickup>();
}

} // namespace holdout::test

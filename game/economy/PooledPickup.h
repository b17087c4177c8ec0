#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "framework/pools/IPoolObject.h"
#include "framework/pools/PoolWithSO.h"

namespace holdout {

class Engine;
class Scene;
struct TemplateDef;

// Added to every pickup the game controller makes: remembers which template the pickup came from, so
// it goes back to that template's pool. Parked, the pickup is switched off; handed out, it stays off
// until whoever took it places it and switches it on.
class PooledPickup final : public Behaviour, public IPoolObject {
public:
    // A new pickup from `pickup` (not empty), marked with its template; it is not in any pool yet.
    static PooledPickup& Create(Scene& scene, const TemplateRef& pickup);

    // Parks this pickup in its template's pool (a pickup that has flown into the backpack, say).
    void ReturnToPool();
    const TemplateDef* Template() const { return _template; }

    void OnEnterPool() override;
    void OnExitPool() override {}

private:
    const TemplateDef* _template = nullptr;
};

// The pickup pools of an engine, one free list per template.
using PickupPools = PoolWithSO<TemplateDef, PooledPickup>;
PickupPools& PickupPoolsOf(Engine& engine);

} // namespace holdout

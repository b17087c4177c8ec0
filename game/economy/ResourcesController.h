#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/IBackpack.h"
#include "game/economy/BackpackData.h"

namespace holdout {

class IGameController;
class Resource;
struct InstantiateRewardAfterInter;
struct LoadLastResourceCount;
struct Pause;

// The hero's backpack: the resources and jetons collected in this stage, the backpack look that grows
// with the load, and the payout that hands resources to a build pad one at a time while the hero
// stands on it. After an interstitial it drops a ring of free resources round the hero.
class ResourcesController : public InjectedMono, public IBackpack {
    HOLDOUT_INJECTED(ResourcesController, InjectedMono)

public:
    // Fixed rules of the backpack, not tuning.
    // A look is scaled 1 + min(count - threshold, LookGrowthCap) * LookGrowthPerUnit.
    static constexpr int LookGrowthCap = 100;
    static constexpr float LookGrowthPerUnit = 0.01f;
    static constexpr float GatedRetrySeconds = 0.1f;
    static constexpr float ArcSeconds = 0.2f;
    static constexpr float ArcStartHeight = 2.0f;
    // The arc's middle point: this far along the way, raised by half the way's length.
    static constexpr float ArcMiddleAlong = 0.4f;
    static constexpr float RingRadius = 1.8f;
    static constexpr float RingPausedRetrySeconds = 0.2f;
    static constexpr float RingDropSeconds = 0.01f;
    static constexpr int DeveloperKeyResources = 200;

    static void DescribeInjection(InjectionTable<ResourcesController>& t);
    static void Describe(TypeBuilder<ResourcesController>& t);

    // The pause between two paid units for a best-ever count: 0.075 s for 0 or 1, 1/count from 2 up,
    // never below 0.02 s.
    static float SpendInterval(int maxResourceCount);

    int ResourceCount() const { return _resourceCount; }
    void SetResourceCount(int count) { _resourceCount = count; }
    int JetonsCount() const { return _jetonsCount; }
    void SetJetonsCount(int count) { _jetonsCount = count; }
    // The highest count a pickup has brought the backpack to in this stage.
    int MaxResourceCount() const { return _maxResourceCount; }

    int SoftResources() const override { return _resourceCount; }
    int Jetons() const override { return _jetonsCount; }

    void AddResource();
    void AddResource(int count);
    void AddJeton();
    void RemoveResourceCount(int count);

    // With `value` true starts paying out toward `position`, calling `action` once per unit as it leaves
    // the hero, unless a payout is held already (one that ran dry is still held until it is stopped).
    // With `value` false stops the payout and lets go of it.
    void SpendResources(bool value, std::function<void()> action, Vec3 position);
    // Opens or closes the spending gate (closed while the hero runs).
    void CanSpend(bool value) override { _canSpend = value; }
    bool CanSpendNow() const { return _canSpend; }
    // A payout is paying or waiting at the gate (not one that ran dry).
    bool IsSpending() const;
    bool IsPaused() const { return _paused; }

    // Shows the look for `count` resources and hides the others.
    void UpdateBackpackData(int count);
    const std::vector<BackpackData>& BackpackDatas() const { return _backpackDatas; }

    void Update() override;

    // Editor values, for a backpack built in code; set before it wakes.
    void SetBackpackDatas(std::vector<BackpackData> looks) { _backpackDatas = std::move(looks); }
    void SetResourcePrefab(TemplateRef prefab) { _resourcePrefab = prefab; }

protected:
    void OnSyncStart() override;
    Routine OnSyncLastCallRoutine() override;
    void OnDestroy() override;

private:
    void OnPause(const Pause& signal);
    void OnInstantiateRewardAfterInter(const InstantiateRewardAfterInter& signal);
    void OnLoadLastResourceCount(const LoadLastResourceCount& signal);
    void FireView();
    // A resource from the pool of the backpack's template (the game controller's when it has none).
    Resource* TakeResource();
    Routine SpendingResourcesRoutine(std::function<void()> action, Vec3 finalPos, unsigned long long payout);
    Routine RewardAfterInter(int count);

    int _resourceCount = 0;
    int _jetonsCount = 0;
    int _maxResourceCount = 0;
    std::vector<BackpackData> _backpackDatas;
    TemplateRef _resourcePrefab;
    Ref<IGameController> _gameController;
    bool _canSpend = false;
    bool _paused = false;
    // A payout is held from its start until it is stopped, even after it ran dry.
    bool _holdsSpendRoutine = false;
    RoutineHandle _spendRoutine{};
    // Told apart so a payout stopped from inside its own unit callback ends there.
    unsigned long long _payout = 0;
    std::string _addResourcesKey = "J";
    std::optional<Key> _addResourcesKeyResolved;
};

} // namespace holdout

/*
 * Keeps the stage's running totals and announces them, with pickups, restores and payouts each
 * changing the counts and then redrawing the backpack look and the counters. A payout is a routine
 * that takes one unit at a time, sends a decorative pickup flying to the pad and calls the pad
 * back, waiting while the game is paused or the gate is closed. Each payout has a number, and
 * starting or stopping one raises it, which is how a routine learns that it is no longer current.
 * Flying pickups and the reward ring draw from the same source, TakeResource.
 */
#include "game/economy/ResourcesController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/base/DeveloperKey.h"
#include "game/base/IGameController.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/economy/PooledPickup.h"
#include "game/economy/Resource.h"

namespace holdout {
namespace {

// The design paces the payout by the best-ever count: one unit every 1 / count seconds, kept between
// 0.02 s and 0.075 s.
constexpr float SlowestInterval = 0.075f;
constexpr float FastestInterval = 0.02f;
// Above this share per unit (a best-ever count below 2) the slowest interval applies; below the other,
// the fastest.
constexpr float SlowShare = 0.5f;
constexpr float FastShare = 0.04f;

} // namespace

void ResourcesController::DescribeInjection(InjectionTable<ResourcesController>& t) {
    t.Find(&ResourcesController::_gameController)
        .Sub(&ResourcesController::OnPause)
        .Sub(&ResourcesController::OnInstantiateRewardAfterInter)
        .Sub(&ResourcesController::OnLoadLastResourceCount);
}

void ResourcesController::Describe(TypeBuilder<ResourcesController>& t) {
    t.Field("_backpackDatas", &ResourcesController::_backpackDatas);
    t.Field("_resourcePrefab", &ResourcesController::_resourcePrefab);
    t.Field("_addResourcesKey", &ResourcesController::_addResourcesKey);
    // UpdateBackpackData walks the looks from the end and shows the first threshold that is met,
    // so it relies on this order. With thresholds 0, 50, 20 and a count of 60, the look for 20
    // would win over the one for 50. Equal neighbours pass.
    t.Check([](ResourcesController& backpack, BuildContext& context) {
        bool ok = developerkey::CheckName(backpack._addResourcesKey, "_addResourcesKey", context);
        for (std::size_t i = 1; i < backpack._backpackDatas.size(); ++i) {
            if (backpack._backpackDatas[i]._minResourceCount < backpack._backpackDatas[i - 1]._minResourceCount) {
                context.Error("_backpackDatas[" + std::to_string(i) + "]._minResourceCount",
                              "the looks must be ordered by rising _minResourceCount");
                ok = false;
            }
        }
        return ok;
    });
}

float ResourcesController::SpendInterval(int maxResourceCount) {
    // A best-ever count of 0 would divide by zero; it is the slowest case, like 1.
    if (maxResourceCount < 2) {
        return SlowestInterval;
    }
    const float share = 1.0f / static_cast<float>(maxResourceCount);
    if (share > SlowShare) {
        return SlowestInterval;
    }
    if (share < FastShare) {
        return FastestInterval;
    }
    return share;
}

void ResourcesController::OnSyncStart() {
    _addResourcesKeyResolved = developerkey::Resolve(_addResourcesKey);
    // SetResourceCount only stores the number, so a count set before the start gets its look here.
    UpdateBackpackData(_resourceCount);
}

Routine ResourcesController::OnSyncLastCallRoutine() {
    // Sends the starting totals one frame later. Otherwise FireView runs only when a count is
    // changed or restored.
    co_await Wait::NextFrame();
    FireView();
}

void ResourcesController::OnDestroy() {
    InjectedMono::OnDestroy();
    // The stage is ending: parked pickups go with its scene, and the next stage starts with empty pools.
    PickupPoolsOf(GetEngine()).ForceClearAll();
}

void ResourcesController::Update() {
    if (developerkey::WentDown(GetInput(), _addResourcesKeyResolved)) {
        AddResource(DeveloperKeyResources);
    }
}

void ResourcesController::AddResource() {
    AddResource(1);
}

// The best-ever count is raised from the new total, so the addition comes first. With 30 carried
// and a best of 40, adding 20 makes both 50; paying out later lowers only the carried count.
void ResourcesController::AddResource(int count) {
    _resourceCount += count;
    _maxResourceCount = std::max(_maxResourceCount, _resourceCount);
    UpdateBackpackData(_resourceCount);
    FireView();
}

void ResourcesController::AddJeton() {
    _jetonsCount += 1;
    FireView();
}

// The caller must hold at least `count` units, as nothing here stops the total at zero. The payout
// loop tests for one unit before each call. The best-ever count is left alone.
void ResourcesController::RemoveResourceCount(int count) {
    _resourceCount -= count;
    UpdateBackpackData(_resourceCount);
    FireView();
}

// Goes from the highest threshold down and shows the first one reached. With thresholds 0, 20 and
// 50 and a count of 30, the look for 20 appears at scale 1.1 and the others are hidden. Growth
// stops at scale 2, and a count below all thresholds shows nothing. An entry without an object is
// skipped, so the next lower look takes its place.
void ResourcesController::UpdateBackpackData(int count) {
    bool shown = false;
    for (auto it = _backpackDatas.rbegin(); it != _backpackDatas.rend(); ++it) {
        GameObject* look = it->_backpack.Get();
        if (look == nullptr) {
            continue;
        }
        if (!shown && it->_minResourceCount <= count) {
            shown = true;
            look->SetActive(true);
            const int above = std::min(count - it->_minResourceCount, LookGrowthCap);
            look->GetTransform().SetLocalScale(Vec3(1.0f + static_cast<float>(above) * LookGrowthPerUnit));
        } else {
            look->SetActive(false);
        }
    }
}

void ResourcesController::FireView() {
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(OnUpdateResourceView{.ResourceCount = _resourceCount, .JetonCount = _jetonsCount});
    }
}

void ResourcesController::OnPause(const Pause& signal) {
    _paused = signal.value;
}

void ResourcesController::OnInstantiateRewardAfterInter(const InstantiateRewardAfterInter& signal) {
    StartRoutine(RewardAfterInter(signal.count));
}

void ResourcesController::OnLoadLastResourceCount(const LoadLastResourceCount& signal) {
    // A restore is no pickup: the best-ever count, and so the payout pace, stays where it was.
    _resourceCount = signal.ResourceCount;
    _jetonsCount = signal.JetonsCount;
    UpdateBackpackData(_resourceCount);
    FireView();
}

// Both tests matter: the flag stays set after a payout runs dry, when the routine has already
// finished.
bool ResourcesController::IsSpending() const {
    return _holdsSpendRoutine && IsRoutineRunning(_spendRoutine);
}

void ResourcesController::SpendResources(bool value, std::function<void()> action, Vec3 position) {
    if (!value) {
        _holdsSpendRoutine = false;
        // Raising the number ends a payout that is being stopped from its own callback. During the
        // first unit the stored handle is still empty, so the handle alone could not identify it.
        ++_payout;
        StopRoutine(std::exchange(_spendRoutine, RoutineHandle{}));
        return;
    }
    // A held payout keeps its first callback and position, and this request is dropped. Even one
    // that ran dry must be stopped before another can start.
    if (_holdsSpendRoutine) {
        return;
    }
    _holdsSpendRoutine = true;
    const unsigned long long payout = ++_payout;
    // The routine pays its first unit before StartRoutine returns; a pad may stop the payout from that
    // unit's callback, before the handle is known here.
    const RoutineHandle handle = StartRoutine(SpendingResourcesRoutine(std::move(action), position, payout));
    // The numbers differ when the first unit's callback stopped this payout, perhaps starting
    // another. Storing the handle then would overwrite the newer payout's.
    if (payout == _payout) {
        _spendRoutine = handle;
    } else {
        StopRoutine(handle);
    }
}

Resource* ResourcesController::TakeResource() {
    if (!_resourcePrefab) {
        return _gameController ? _gameController->ReturnResource() : nullptr;
    }
    Scene& scene = GetScene();
    const TemplateRef& prefab = _resourcePrefab;
    // The callback only parks a fresh pickup in the pool; the one to use is what GetFromPool
    // returns.
    PooledPickup* taken = PickupPoolsOf(GetEngine()).GetFromPool(prefab.Definition(), [&scene, &prefab] {
        PooledPickup::Create(scene, prefab).ReturnToPool();
    });
    if (taken == nullptr) {
        return nullptr;
    }
    auto* resource = taken->GetGameObject().GetComponent<Resource>();
    if (resource == nullptr) {
        Log::Error("ResourcesController on '{}': _resourcePrefab makes no Resource", GetGameObject().Name());
        // The pickup goes back to the pool so that it is not left out in the scene, and the caller
        // gets null.
        taken->ReturnToPool();
    }
    return resource;
}

// Pays one unit per round, the first without waiting unless paused or gated, and ends when the
// count reaches zero. The interval is read once, so a new best-ever count changes the pace only
// from the next payout.
Routine ResourcesController::SpendingResourcesRoutine(std::function<void()> action, Vec3 finalPos,
                                                      unsigned long long payout) {
    const float interval = SpendInterval(_maxResourceCount);
    while (_resourceCount >= 1) {
        // Pause and gate are polled, so paying resumes up to GatedRetrySeconds after both allow
        // it. The payout stays held meanwhile.
        if (_paused || !_canSpend) {
            co_await Wait::Seconds(GatedRetrySeconds);
            // The backpack may have been emptied meanwhile: look at the count again before paying.
            continue;
        }
        RemoveResourceCount(1);
        // Only the flight depends on getting a pickup. Without one the unit is still taken and
        // counted by the pad.
        if (Resource* unit = TakeResource()) {
            unit->UseAsDecoration();
            Transform& transform = unit->GetTransform();
            const Vec3 start = GetTransform().Position() + Vec3(0.0f, ArcStartHeight, 0.0f);
            transform.SetPosition(start);
            const Vec3 way = finalPos - start;
            // For a way of length 10, the middle point lies 4 along it and is raised by 5, so
            // longer throws arch higher.
            const Vec3 middle = start + way * ArcMiddleAlong + Vec3(0.0f, glm::length(way) * 0.5f, 0.0f);
            // The pickup may be gone before the flight ends, so the landing callback tests this
            // reference first.
            Ref<Resource> parked(unit);
            Tweens::Path(GetEngine(), transform, {start, middle, finalPos}, ArcSeconds).OnComplete([parked] {
                if (parked) {
                    parked->ReturnToPool();
                }
            });
        }
        // The pad counts the unit as it leaves the hero, not when it lands.
        if (action) {
            action();
        }
        // The callback may have stopped this payout. Without this check the routine could go on
        // paying beside a newer one.
        if (payout != _payout) {
            co_return;
        }
        co_await Wait::Seconds(interval);
    }
}

// Drops pickups evenly spaced on a circle: with a count of 8 they stand 45 degrees apart, the
// first on the +x side. A count of zero or less skips the loop, so the division by `count` is
// never reached with zero.
Routine ResourcesController::RewardAfterInter(int count) {
    // Read once, so the ring stays round this spot even if the hero walks on while it is being
    // laid.
    const Vec3 centre = GetTransform().Position();
    RandomService& random = GetEngine().GetRandom();
    for (int i = 0; i < count; ++i) {
        // Checked before each drop, so a pause halfway holds back the rest of the ring and the
        // loop then carries on at the same angle.
        while (_paused) {
            co_await Wait::Seconds(RingPausedRetrySeconds);
        }
        if (Resource* resource = TakeResource()) {
            resource->EnableResource();
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
            resource->GetTransform().SetPosition(
                Vec3(centre.x + std::cos(angle) * RingRadius, centre.y, centre.z + std::sin(angle) * RingRadius));
            const float pitch = random.Range(0.0f, 180.0f);
            const float yaw = random.Range(-180.0f, 180.0f);
            resource->GetTransform().SetRotation(math::FromEuler(Vec3(pitch, yaw, 0.0f)));
        }
        co_await Wait::Seconds(RingDropSeconds);
    }
}

} // namespace holdout

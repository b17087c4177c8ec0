#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/allies/ConstructableObjectType.h"

namespace holdout {

class ConstructableObject;

// Knows every fence and tower of the stage: the ConstructableObjects on its direct children, in child
// order, gathered once when it wakes. Zombies ask it whether the fence line stands and where the nearest
// fence is; the constructor walks its list for work.
class ConstructableObjectsHandler : public InjectedMono {
    HOLDOUT_INJECTED(ConstructableObjectsHandler, InjectedMono)

public:
    // Fixed rules of the fence line, not tuning.
    // Objects this far away or farther are never "nearest".
    static constexpr float NearestSearchRange = 100.0f;
    // A fence below this health fraction counts as broken ...
    static constexpr float BrokenFenceFraction = 0.3f;
    // ... and the line is down once this share of the fences (truncated, at least one) is broken.
    static constexpr float BrokenFenceShare = 0.15f;

    static void Describe(TypeBuilder<ConstructableObjectsHandler>& t);

    const std::vector<Ref<ConstructableObject>>& ReturnConstructableObjects() const { return _constructableObjects; }
    bool FenceConstructed() const { return IsFenceConstructed(); }
    // True while fewer than max(1, fences x 0.15 truncated) fences are below 30 %; true without fences.
    bool IsFenceConstructed() const;

    // The nearest object of that type whose Constructed equals `constructed`, closer than 100 units;
    // the first in list order among equally near ones; null when none.
    ConstructableObject* ReturnObjectByTypeAndDistance(ConstructableObjectType type, bool constructed,
                                                       Vec3 referencePos) const;
    // A match chosen uniformly at random; null when none.
    ConstructableObject* ReturnObjectByType(ConstructableObjectType type, bool constructed);

    // Set before the handler wakes.
    void SetNumberObjectsFrom(int first) { _numberObjectsFrom = first; }

protected:
    void Awake() override;

private:
    std::vector<Ref<ConstructableObject>> _constructableObjects;
    // When 0 or more, the defences are given save indices from this value up in list order, so
    // copies of one template placed side by side still have indices of their own.
    int _numberObjectsFrom = -1;
};

} // namespace holdout

#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"

namespace holdout {

class GameObject;

// One look of the hero's backpack (a child object of the hero) and the resource count it starts at.
struct BackpackData {
    Ref<GameObject> _backpack{};
    int _minResourceCount = 0;

    static void Describe(TypeBuilder<BackpackData>& t);
};

} // namespace holdout

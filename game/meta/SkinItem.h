#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// Marks one skin's model under the hero; the hero shows the one whose ID is equipped.
class SkinItem : public InjectedMono {
    HOLDOUT_INJECTED(SkinItem, InjectedMono)

public:
    static void Describe(TypeBuilder<SkinItem>& t);

    int ID = 0;
};

} // namespace holdout

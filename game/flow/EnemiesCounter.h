#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"

namespace holdout {

// Placed in stage scenes; it holds nothing and does nothing.
class EnemiesCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<EnemiesCounter>& /*t*/) {}
};

} // namespace holdout

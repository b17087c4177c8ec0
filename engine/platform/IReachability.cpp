/*
 * Answers the reachability question for callers that hold only an engine, whichever implementation
 * it has.
 */
#include "engine/platform/IReachability.h"

#include "engine/core/Engine.h"

namespace holdout {

bool IReachability::IsReachable(const Engine& engine) {
    const auto* reachability = engine.GetSystem<IReachability>();
    return reachability == nullptr || reachability->IsInternetReachable();
}

} // namespace holdout

#pragma once

#include "engine/core/Behaviour.h"

namespace holdout {

class Scene;

// Runs routines for plain objects that cannot own one (the mercenaries' attack state): they start it
// here with StartRoutine and stop it by handle with StopRoutine (an empty handle is ignored). The
// routines live on this behaviour's object, so they end with it.
class CoroutineHelper : public Behaviour {
public:
    using Behaviour::StartRoutine;
    using Behaviour::StopRoutine;

    // The last CoroutineHelper that woke in this scene's engine while it is alive; once it is gone, the
    // first live one of the scene in hierarchy order. Null when the scene has none.
    static CoroutineHelper* Instance(Scene& scene);

    void Awake() override;
};

} // namespace holdout

#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

// The tap-to-start overlay of a stage. The stage waits, paused, until the player lifts a finger
// anywhere; then the start is announced and the overlay goes for good.
class StartMenu : public InjectedMono {
    HOLDOUT_INJECTED(StartMenu, InjectedMono)

public:
    using OnStartLevel = records::StartMenu::OnStartLevel;

    static void Describe(TypeBuilder<StartMenu>& t);

    // While true, a release of the pointer (the first touch or the mouse button) starts the stage.
    bool IsTap() const { return _isTap; }
    void SetIsTap(bool isTap) { _isTap = isTap; }

    // Starts the stage: announces it, hides the overlay and switches this object off. With a squash
    // object set, that object gives a short squash first and the stage starts when it ends.
    void OnClick();

    void Start() override;
    void Update() override;

private:
    Routine ShowView();
    void StartLevel();

    Ref<GameObject> _view;
    Ref<Transform> _squashObject;
    // The squash: a punch of the object's width and height by this much of its size (negative squeezes),
    // swinging this many times a second, the swings back past its own size cut to this share.
    float _squashPunch = -0.15f;
    float _squashSeconds = 0.25f;
    int _squashVibrato = 4;
    float _squashElasticity = 0.5f;
    bool _isTap = true;
    bool _levelStarted = false;
};

} // namespace holdout

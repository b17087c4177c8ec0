#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class IGDPRCanvas;

// The start-up scene: asks for privacy consent once, starts the platform SDKs, and routes to the main
// menu, or on the very first launch straight into the first stage.
class FirstScene : public InjectedMono {
    HOLDOUT_INJECTED(FirstScene, InjectedMono)

public:
    // The design asks for 60 frames a second.
    static constexpr int TargetFrameRate = 60;

    static void Describe(TypeBuilder<FirstScene>& t);

    // Out of the start-up scene: the main menu, or the first stage if the game was never started.
    void StartGame();

    void Start() override;

private:
    Routine StartUp();
    void OnConsentAccepted();
    static void StartSdks(Engine& engine);
    static void FinishStartUp(Engine& engine);

    Ref<IGDPRCanvas> _gdprCanvas;
    // Accept stays pressable while the prompt fades out; a second press must not route the player twice.
    bool _consentGiven = false;
};

} // namespace holdout

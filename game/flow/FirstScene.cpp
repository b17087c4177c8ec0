#include "game/flow/FirstScene.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/SocialSdkStandIn.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/routine/Wait.h"
#include "framework/utils/EngineSystems.h"
#include "game/base/IGDPRCanvas.h"
#include "game/base/PrefsKeys.h"

namespace holdout {

void FirstScene::Describe(TypeBuilder<FirstScene>& t) {
    t.Field("_gdprCanvas", &FirstScene::_gdprCanvas);
}

void FirstScene::Start() {
    StartRoutine(StartUp());
}

Routine FirstScene::StartUp() {
    Engine& engine = GetEngine();
    IPreferenceStore& prefs = engine.GetPreferences();

    engine.GetInput().SetMultiTouchEnabled(false);
    co_await Wait::NextFrame();

    bool routedAway = false;
    if (PrefsKeys::GetInt(prefs, PrefsKeys::GdprAccept) != 0) {
        StartGame();
        routedAway = true;
    } else if (_gdprCanvas) {
        _gdprCanvas->ShowContainer([self = Ref<FirstScene>(this)] {
            if (self) {
                self->OnConsentAccepted();
            }
        });
    } else {
        // Without a prompt there is no way to ask: the player would be stuck on a blank screen.
        Log::Error("FirstScene on '{}' has no _gdprCanvas; starting without asking for consent",
                   GetGameObject().Name());
        StartGame();
        routedAway = true;
    }
    StartSdks(engine);
    // The scene change lands at the end of this frame and takes this routine with it, so a launch that
    // routes straight on finishes its set-up now instead of after the wait it would never see.
    if (!routedAway) {
        co_await Wait::NextFrame();
    }
    FinishStartUp(engine);
}

void FirstScene::FinishStartUp(Engine& engine) {
    GetOrAddSystem<DisplaySettings>(engine).SetTargetFrameRate(TargetFrameRate);
    engine.GetPreferences().SetInt(PrefsKeys::Format(PrefsKeys::StageUnlocked, 0), 1);
}

void FirstScene::OnConsentAccepted() {
    if (_consentGiven) {
        return;
    }
    _consentGiven = true;
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::GdprAccept, 1);
    if (!_gdprCanvas) {
        StartGame();
        return;
    }
    _gdprCanvas->HideContainer([self = Ref<FirstScene>(this)] {
        if (self) {
            self->StartGame();
        }
    });
}

void FirstScene::StartSdks(Engine& engine) {
    auto& social = GetOrAddSystem<SocialSdkStandIn>(engine);
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init();
    }
    GetOrAddSystem<GameAnalyticsSdkStandIn>(engine).Initialize();
}

void FirstScene::StartGame() {
    Engine& engine = GetEngine();
    IPreferenceStore& prefs = engine.GetPreferences();
    if (PrefsKeys::GetInt(prefs, PrefsKeys::FirstStart) != 0) {
        engine.LoadScene(1);
        return;
    }
    PrefsKeys::SetInt(prefs, PrefsKeys::FirstStart, 1);
    engine.LoadScene(2);
}

} // namespace holdout

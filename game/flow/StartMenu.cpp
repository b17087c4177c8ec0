/*
 * Waits for a pointer release, plays a squash if one is set up, then fires the start signal and
 * switches the object off. Update leads to OnClick, which reaches StartLevel directly or when the
 * tween completes; _levelStarted lets only the first arrival through.
 */
#include "game/flow/StartMenu.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"

namespace holdout {

void StartMenu::Describe(TypeBuilder<StartMenu>& t) {
    t.Field("_view", &StartMenu::_view);
    t.Field("_squashObject", &StartMenu::_squashObject);
    t.Field("_squashPunch", &StartMenu::_squashPunch).Range(-1.0, 1.0);
    t.Field("_squashSeconds", &StartMenu::_squashSeconds).Range(0.01, 10.0);
    t.Field("_squashVibrato", &StartMenu::_squashVibrato).Range(1.0, 100.0);
    t.Field("_squashElasticity", &StartMenu::_squashElasticity).Range(0.0, 1.0);
    t.Field("IsTap", &StartMenu::_isTap);
}

void StartMenu::Start() {
    StartRoutine(ShowView());
}

Routine StartMenu::ShowView() {
    co_await Wait::NextFrame();
    // The level may have started during the frame waited for; without this test the view would
    // come up over a running stage.
    if (_view && !_levelStarted) {
        _view->SetActive(true);
    }
}

void StartMenu::Update() {
    if (_isTap && GetInput().GetPointerUp()) {
        OnClick();
    }
}

void StartMenu::OnClick() {
    if (_levelStarted) {
        return;
    }
    if (!_squashObject) {
        StartLevel();
        return;
    }
    // One squash per start: further taps during it are not taps on the overlay any more.
    _isTap = false;
    Tweens::PunchScale(GetEngine(), *_squashObject, Vec3(_squashPunch, _squashPunch, 0.0f), _squashSeconds,
                       _squashVibrato, _squashElasticity)
        .OnComplete([self = Ref<StartMenu>(this)] {
            // The tween runs on after OnClick returns, so the menu may be gone by the time it
            // completes.
            if (self) {
                self->StartLevel();
            }
        });
}

void StartMenu::StartLevel() {
    if (_levelStarted) {
        return;
    }
    // Set before the signal goes out, so a listener that calls OnClick in turn finds the start
    // already made.
    _levelStarted = true;
    if (_signalBus) {
        _signalBus->Fire(OnStartLevel{});
    }
    if (_view) {
        _view->SetActive(false);
    }
    GetGameObject().SetActive(false);
}

} // namespace holdout

#include "game/autopilot/Autopilot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/StartMenu.h"
#include "game/ui/GDPRCanvas.h"

namespace holdout {

Autopilot::Autopilot(Engine& engine, AutopilotSettings settings)
    : _engine(engine), _settings(std::move(settings)), _tactics(_settings), _steering(_settings) {}

void Autopilot::Feed(Input& input, const InputFrame& frame) {
    const double now = frame.unscaledTime;
    if (_tapHeld) {
        input.PointerUp(_settings.tapPoint);
        _tapHeld = false;
    }
    if (!_engine.HasActiveScene()) {
        return;
    }
    if (_engine.ScenesVisited().size() != _sceneLoads) {
        _sceneLoads = _engine.ScenesVisited().size();
        _sceneSince = now;
        OnNewScene();
    }
    Scene& scene = _engine.GetActiveScene();
    if (HandleConsent(scene, now) || HandleStartOverlay(input, scene, now)) {
        ++_activityFrames[_activity];
        return;
    }
    Play(scene, now);
    ++_activityFrames[_activity];
}

void Autopilot::OnNewScene() {
    _tactics.Reset();
    _steering.Reset();
    _plan = {};
    _axes = Vec2{0.0f};
    _pressed = false;
    _nextButtonTry = _sceneSince;
    _nextDecision = _sceneSince;
    _screensDone = false;
    SetActivity("waiting");
}

bool Autopilot::TryButton(const std::string& path, double now) {
    if (now < _nextButtonTry) {
        return false;
    }
    _nextButtonTry = now + _settings.buttonRetrySeconds;
    auto* ui = _engine.GetSystem<UiSystem>();
    if (ui == nullptr || !ui->PressButton(path)) {
        return false;
    }
    ++_buttonsPressed;
    Log::Info("Autopilot pressed {}", path);
    return true;
}

bool Autopilot::HandleConsent(Scene& scene, double now) {
    if (_screensDone) {
        return false;
    }
    const GDPRCanvas* consent = scene.FindObjectOfType<GDPRCanvas>();
    if (consent == nullptr || _settings.consentButton.empty() || scene.Find(_settings.consentButton) == nullptr) {
        return false;
    }
    SetActivity("consent");
    // The prompt binds its button only once it is shown; pressing earlier does nothing, so keep trying.
    TryButton(_settings.consentButton, now);
    return true;
}

bool Autopilot::HandleStartOverlay(Input& input, Scene& scene, double now) {
    if (_screensDone) {
        return false;
    }
    const StartMenu* start = scene.FindObjectOfType<StartMenu>();
    if (start == nullptr || !start->IsTap()) {
        // Neither screen comes back in this scene: the searches stop until the next one loads.
        _screensDone = true;
        return false;
    }
    SetActivity("start");
    if (now - _sceneSince < _settings.startTapDelaySeconds || now < _nextButtonTry) {
        return true;
    }
    // A finger down now and up in the next frame: the overlay starts the stage on the release.
    input.PointerDown(_settings.tapPoint);
    _tapHeld = true;
    ++_taps;
    _nextButtonTry = now + _settings.buttonRetrySeconds;
    return true;
}

void Autopilot::HandleEndScreens(double now) {
    SetActivity("over");
    for (const std::string& path : _settings.endScreenButtons) {
        if (TryButton(path, now)) {
            return;
        }
        // Each path gets its own try in this frame.
        _nextButtonTry = now;
    }
    _nextButtonTry = now + _settings.buttonRetrySeconds;
}

void Autopilot::Play(Scene& scene, double now) {
    if (now < _nextDecision) {
        return;
    }
    _nextDecision = now + _settings.decisionSeconds;
    const Battlefield field = Battlefield::Look(scene);
    if (!field.hasHero) {
        SetActivity("waiting");
        return;
    }
    if (field.heroOut) {
        Stick(scene, Vec2{0.0f}, false);
        HandleEndScreens(now);
        return;
    }
    RandomService& random = _engine.GetRandom();
    _plan = _tactics.Decide(field, random);
    SetActivity(std::string(Tactics::Name(_plan.intent)));
    if (_plan.stand) {
        _steering.Reset();
        Stick(scene, Vec2{0.0f}, false);
        return;
    }
    const Vec2 direction =
        _steering.Toward(field, _plan.goal, _engine.GetSystem<PhysicsWorld>(), random, static_cast<float>(now));
    if (direction == Vec2{0.0f}) {
        Stick(scene, Vec2{0.0f}, false);
        return;
    }
    Stick(scene, direction, true);
}

void Autopilot::Stick(Scene& scene, Vec2 axes, bool pressed) {
    _axes = axes;
    _pressed = pressed;
    Joystick* joystick = scene.FindObjectOfType<Joystick>();
    if (joystick == nullptr || (joystick->Direction() == axes && joystick->IsPressed() == pressed)) {
        return;
    }
    joystick->SetAxes(axes, pressed);
}

void Autopilot::SetActivity(std::string activity) {
    _activity = std::move(activity);
}

} // namespace holdout

/*
 * Plays the game unattended by turning what the active scene shows into taps, button presses and
 * joystick input. Feed runs once per frame and offers it in fixed order to the consent prompt,
 * start overlay, other screens and card choice; the first to claim the frame ends it, and
 * otherwise Play steers the hero. Taps and button presses share _nextButtonTry as their earliest
 * next time, while Play keeps its own slower rhythm in _nextDecision. All timing uses unscaled
 * time, and every frame with an active scene is counted under the current activity name.
 */
#include "game/autopilot/Autopilot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/allies/Helicopter.h"
#include "game/autopilot/CardPicker.h"
#include "game/flow/StartMenu.h"
#include "game/ui/GDPRCanvas.h"

namespace holdout {

// The helpers are built from _settings, since the parameter has already been moved from; _settings
// must therefore stay declared before them in the class.
Autopilot::Autopilot(Engine& engine, AutopilotSettings settings)
    : _engine(engine), _settings(std::move(settings)), _tactics(_settings), _steering(_settings), _screens(_settings) {}

void Autopilot::Feed(Input& input, const InputFrame& frame) {
    const double now = frame.unscaledTime;
    // The release comes before the scene check, so a finger put down last frame is lifted even
    // when no scene is active now.
    if (_tapHeld) {
        // Up where it went down: a tap, not a drag off whatever it pressed.
        input.PointerUp(_tapPoint);
        _tapHeld = false;
    }
    if (!_engine.HasActiveScene()) {
        return;
    }
    // A changed count of visited scenes marks a new load. _sceneSince has to be set first, because
    // OnNewScene starts its timers from it.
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
    // While a screen or card choice is up the stick is let go, otherwise the hero would keep
    // walking in the last direction.
    if (HandleScreens(scene, now) || HandleCards(input, scene, now)) {
        Stick(scene, Vec2{0.0f}, false);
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
    // Both timers start at the load time, so a delay left over from the previous scene does not
    // hold back the first press or decision here.
    _nextButtonTry = _sceneSince;
    _nextDecision = _sceneSince;
    _screensDone = false;
    _screens.Reset();
    _cardsSince.reset();
    SetActivity("waiting");
}

bool Autopilot::TryButton(const std::string& path, double now) {
    if (now < _nextButtonTry) {
        return false;
    }
    // The delay is set before the press is attempted, so a failed try costs the same wait as a
    // successful one.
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
    // This is reached only when HandleConsent has declined the frame, so a visible consent prompt
    // cannot be passed over by ending the searches.
    if (start == nullptr || !start->IsTap()) {
        // Neither screen comes back in this scene: the searches stop until the next one loads.
        _screensDone = true;
        return false;
    }
    SetActivity("start");
    if (now - _sceneSince < _settings.startTapDelaySeconds || now < _nextButtonTry) {
        return true;
    }
    // The overlay starts the stage on the release.
    Tap(input, _settings.tapPoint, now);
    return true;
}

void Autopilot::Tap(Input& input, Vec2 point, double now) {
    // A finger down now and up at the same point in the next frame.
    input.PointerDown(point);
    _tapPoint = point;
    _tapHeld = true;
    ++_taps;
    _nextButtonTry = now + _settings.buttonRetrySeconds;
}

bool Autopilot::HandleScreens(Scene& scene, double now) {
    const ScreenPolicy::Answer answer = _screens.Decide(scene, _engine.GetRandom(), now);
    if (!answer.screenUp) {
        return false;
    }
    SetActivity("screen");
    // A screen without a press to make still claims the frame. The policy hears of a press only
    // once it has gone through, so a throttled or failed one is not counted as done.
    if (answer.press && TryButton(*answer.press, now)) {
        _screens.Pressed(*answer.press, now);
    }
    return true;
}

bool Autopilot::HandleCards(Input& input, Scene& scene, double now) {
    if (!CardPicker::ChoiceWaiting(scene)) {
        // Forgetting the start time makes the next choice wait the full delay again.
        _cardsSince.reset();
        return false;
    }
    SetActivity("cards");
    if (!_cardsSince) {
        // Set only on the first frame of a choice: if it appears at 10.0 with a delay of 0.5, no
        // card is tapped before 10.5.
        _cardsSince = now;
    }
    if (now - *_cardsSince < _settings.cardPickDelaySeconds || now < _nextButtonTry) {
        return true;
    }
    auto* ui = _engine.GetSystem<UiSystem>();
    if (ui == nullptr) {
        return true;
    }
    const std::vector<Vec2> cards = CardPicker::TappableCards(scene, *ui);
    if (cards.empty()) {
        // Still fading in, or covered: look again shortly.
        _nextButtonTry = now + _settings.buttonRetrySeconds;
        return true;
    }
    // The pick is an index from zero while the log counts from one, so pick 0 of three cards reads
    // as card 1 of 3.
    const int pick = _engine.GetRandom().Range(0, static_cast<int>(cards.size()));
    Tap(input, cards[static_cast<std::size_t>(pick)], now);
    ++_cardsPicked;
    Log::Info("Autopilot took card {} of {}", pick + 1, cards.size());
    return true;
}

// Empty when there is no helicopter, when it has not arrived or when it has been boarded; Play
// then falls back to the tactics.
std::optional<Vec3> Autopilot::LandedHelicopter(Scene& scene) const {
    const holdout::Helicopter* heli = scene.FindObjectOfType<holdout::Helicopter>();
    if (heli == nullptr || !heli->Arrived() || heli->Boarded()) {
        return std::nullopt;
    }
    return heli->GetTransform().Position();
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

// Between decisions nothing is sent, so the joystick keeps its last direction and the activity
// name stays the same.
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
    if (const auto heli = LandedHelicopter(scene)) {
        // The way out is down: nothing else is worth more than boarding it.
        _plan = Tactics::Plan{.intent = Tactics::Intent::Idle, .stand = false, .goal = *heli};
        SetActivity("board");
    } else {
        _plan = _tactics.Decide(field, random);
        SetActivity(std::string(Tactics::Name(_plan.intent)));
    }
    if (_plan.stand) {
        // Steering state from the last walk is dropped, so the next one starts afresh.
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
    auto* joystick = scene.FindObjectOfType<Joystick>();
    // An unchanged stick is left alone, which lets callers repeat the same axes freely; _axes and
    // _pressed record the request even when the scene has no joystick.
    if (joystick == nullptr || (joystick->Direction() == axes && joystick->IsPressed() == pressed)) {
        return;
    }
    joystick->SetAxes(axes, pressed);
}

void Autopilot::SetActivity(std::string activity) {
    _activity = std::move(activity);
}

} // namespace holdout

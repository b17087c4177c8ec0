#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/IInputSource.h"
#include "game/autopilot/AutopilotSettings.h"
#include "game/autopilot/Battlefield.h"
#include "game/autopilot/ScreenPolicy.h"
#include "game/autopilot/Steering.h"
#include "game/autopilot/Tactics.h"

namespace holdout {

class Engine;
class Scene;

// The scripted player. It plays through the same input a person uses: it taps the screen, presses UI
// buttons by their path and moves the on-screen joystick, once per frame in the input phase. It
// accepts the consent prompt, taps the start overlay, then plays the stage by its tactics (retreat,
// fight, pay pads, collect pickups, guard the house). It taps one of the upgrade cards when they come up,
// answers the revive offer, the results screen, the rating dialog and the rewarded offers by the
// policy of its settings, and walks into the escape helicopter once it has landed. Every choice that is not forced by
// the field is drawn from the engine's seeded random service, so a run with the same seed plays the same.
//
// It only reads the game (through public accessors) and only acts through input.
class Autopilot final : public IInputSource {
public:
    Autopilot(Engine& engine, AutopilotSettings settings);

    void Feed(Input& input, const InputFrame& frame) override;

    const AutopilotSettings& Settings() const { return _settings; }
    // What it is doing now ("consent", "start", "cards", "screen", "board", "retreat", "fight", "pay",
    // "collect", "guard", "over").
    const std::string& Activity() const { return _activity; }
    // Frames spent on each activity, for the run summary.
    const std::map<std::string, long long>& ActivityFrames() const { return _activityFrames; }
    int ButtonsPressed() const { return _buttonsPressed; }
    int Taps() const { return _taps; }
    int CardsPicked() const { return _cardsPicked; }
    const ScreenPolicy& Screens() const { return _screens; }

private:
    void OnNewScene();
    bool TryButton(const std::string& path, double now);
    bool HandleConsent(Scene& scene, double now);
    bool HandleStartOverlay(Input& input, Scene& scene, double now);
    bool HandleScreens(Scene& scene, double now);
    bool HandleCards(Input& input, Scene& scene, double now);
    void Tap(Input& input, Vec2 point, double now);
    std::optional<Vec3> LandedHelicopter(Scene& scene) const;
    void HandleEndScreens(double now);
    void Play(Scene& scene, double now);
    void Stick(Scene& scene, Vec2 axes, bool pressed);
    void SetActivity(std::string activity);

    Engine& _engine;
    AutopilotSettings _settings;
    Tactics _tactics;
    Steering _steering;
    ScreenPolicy _screens;

    std::size_t _sceneLoads = 0;
    double _sceneSince = 0.0;
    double _nextButtonTry = 0.0;
    double _nextDecision = 0.0;
    bool _tapHeld = false;
    Vec2 _tapPoint{0.0f};
    // When the cards now waiting came up.
    std::optional<double> _cardsSince;
    // The consent prompt and the start overlay are behind us in this scene.
    bool _screensDone = false;
    Tactics::Plan _plan;
    Vec2 _axes{0.0f};
    bool _pressed = false;

    std::string _activity = "waiting";
    std::map<std::string, long long> _activityFrames;
    int _buttonsPressed = 0;
    int _taps = 0;
    int _cardsPicked = 0;
};

} // namespace holdout

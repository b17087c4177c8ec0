#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventTargets.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Behaviour.h"

namespace holdout {

class BuildContext;
class ComponentRegistry;

// Where a layer of an Animator is: what the renderer reads to bob, swing and tilt shapes.
struct AnimatorStateInfo {
    std::string_view name; // empty without a controller
    // 0 on entry, 1 at the clip's end, and on from there: 2.5 is halfway through a loop's third pass.
    double normalizedTime = 0.0;
    float length = 0.0f; // seconds of one pass at speed 1
    bool loop = false;

    // How far into one pass, 0..1: the fraction of the current pass of a loop, or the time of a clip
    // that plays once, held at 1 when it is over.
    float Phase() const;
    bool IsName(std::string_view state) const { return name == state; }
};

// Runs the state machines of an AnimatorController on one object: parameters set by game code drive
// transitions, states play for their clip length, and clip events call named operations on the
// object's behaviours at their key times.
//
// Stepped by the AnimationSystem in FramePhase::Animation with game time, after every Update. In one
// step each layer, in order, first takes at most one transition (from Any state first, then from its
// state, in listed order), then plays on and fires the events it passed. An event fires exactly once
// for each time the clip passes its key time, whatever the speed and however long the frame; a loop
// fires it on every pass. Events of a layer whose weight is 0 do not fire.
//
// Disabling the component freezes it where it is; deactivating its object puts it back to its default
// states and parameter values when it comes back (unless keepStateWhenInactive).
//
// Asking for a parameter the controller does not have, or with the wrong type, logs an error once per
// name and animator, and does nothing (getters answer false / 0).
class Animator final : public Behaviour {
public:
    static void Describe(TypeBuilder<Animator>& t);

    const AssetRef<AnimatorController>& Controller() const { return _controller; }
    // Starts over: default states, default parameter values, layer weights as the controller says.
    void SetController(AssetRef<AnimatorController> controller);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    int LayerCount() const;
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name) const;
    // Clamped to 0..1. The base layer (index 0) always weighs 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Multiplies the speed of every state; 0 holds the animation still, negative counts as 0.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool KeepStateWhenInactive() const { return _keepStateWhenInactive; }
    void SetKeepStateWhenInactive(bool keep) { _keepStateWhenInactive = keep; }

    AnimatorStateInfo CurrentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentState(layer).IsName(state); }
    // Jumps to a state at once (no transition, no conditions) at a normalised time; events at exactly
    // that time fire on the next step. Layer -1: the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Default states and parameter values, as when the controller was set.
    void Rebind();

    // Where clip events look up the operations of the object's behaviours. Content sets it on every
    // Animator it builds; an Animator made in code needs it before its events can be delivered.
    void SetOperations(const ComponentRegistry& registry) { _targets.SetRegistry(&registry); }
    // The content check: every event of the controller must name an operation some behaviour on this
    // object offers. Reports through the context; also sets the operations for delivery.
    bool CheckEvents(const ComponentRegistry& registry, BuildContext& context);

    // One step of `deltaTime` game seconds; the AnimationSystem calls it for every active, enabled one.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        bool boolean = false; // bool and trigger
        float number = 0.0f;  // float
        int integer = 0;      // int
    };
    struct LayerState {
        int state = 0;
        double time = 0.0;         // normalised, counting passes
        double previousTime = 0.0; // before the last step, for exit times of loops
        bool fresh = true;         // entered and not stepped yet: events at the entry time are still due
        float weight = 1.0f;
        unsigned generation = 0; // counts state changes, so an event that changes state ends the old one's
    };
    struct DueEvent {
        int layer;
        int event;
    };

    const AnimatorController* Prepared() const;
    bool EnsureRuntime() const;
    // The parameter's index when it exists with that type; logs once and returns -1 otherwise.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* asking) const;
    void ReportOnce(std::string key, const std::string& message) const;
    bool Holds(const AnimatorController::Condition& condition) const;
    bool ExitReached(const AnimatorController::State& state, const LayerState& layer, float exitTime) const;
    void TakeTransition(int layer);
    void Enter(int layer, int state, double normalizedTime);
    void PlayOn(int layer, float deltaTime, std::vector<DueEvent>& due);
    void Fire(int layer, const AnimatorController::Event& event, const AnimatorController::State& state);

    AssetRef<AnimatorController> _controller;
    float _speed = 1.0f;
    bool _keepStateWhenInactive = false;

    // Built from the controller on first use, so a controller set before it was prepared still works.
    mutable const AnimatorController* _runtimeFor = nullptr;
    mutable std::vector<ParameterValue> _parameters;
    mutable std::vector<LayerState> _layers;
    mutable std::set<std::string, std::less<>> _reported;
    bool _resetOnEnable = false;
    AnimationEventTargets _targets;
};

} // namespace holdout

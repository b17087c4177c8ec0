/*
 * Runs an animator controller as a state machine with one current state per layer, and calls
 * operations on the object's components when clip events come due. EnsureRuntime builds the
 * parameter values and layer states from the prepared controller on first use, and the public
 * calls then read or change those. Advance does the frame's work layer by layer: TakeTransition
 * picks the state, PlayOn moves its clock and gathers due events, and Fire delivers them. Handlers
 * may change the animator while it is being advanced, so Advance checks after each one whether its
 * work still applies.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/BuildContext.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace holdout {

// At a normalized time of 2.25 a looping state is at 0.25, while a state that plays once rests at
// 1.
float AnimatorStateInfo::Phase() const {
    if (loop) {
        return static_cast<float>(normalizedTime - std::floor(normalizedTime));
    }
    return static_cast<float>(std::min(normalizedTime, 1.0));
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Property("controller", &Animator::Controller, &Animator::SetController);
    t.Property("speed", &Animator::Speed, &Animator::SetSpeed);
    t.Property("keepStateWhenInactive", &Animator::KeepStateWhenInactive, &Animator::SetKeepStateWhenInactive);
}

// Rebinds even when the same controller is set again, so parameters, states and layer weights go
// back to their defaults.
void Animator::SetController(AssetRef<AnimatorController> controller) {
    _controller = std::move(controller);
    Rebind();
}

// Null covers both an empty reference and a controller that was not prepared; callers look at
// _controller itself to tell the two apart.
const AnimatorController* Animator::Prepared() const {
    const AnimatorController* controller = _controller.Get();
    return controller != nullptr && controller->IsPrepared() ? controller : nullptr;
}

// The key alone decides whether something was already reported, so a mistake repeated each frame
// logs a single line even if the message text varies.
void Animator::ReportOnce(std::string key, const std::string& message) const {
    if (_reported.insert(std::move(key)).second) {
        Log::Error("Animator on '{}': {}", GetGameObject().Name(), message);
    }
}

// Const so that plain getters can trigger the build as well. Returns false when there is no usable
// controller, and then neither _parameters nor _layers may be indexed.
bool Animator::EnsureRuntime() const {
    const AnimatorController* controller = Prepared();
    if (controller == nullptr) {
        if (_controller) {
            ReportOnce("controller", "controller '" + _controller.Id() + "' was never prepared");
        }
        return false;
    }
    // The runtime belongs to one controller object; as long as that is unchanged, the current
    // values and states are kept.
    if (_runtimeFor == controller) {
        return true;
    }
    _runtimeFor = controller;
    _parameters.assign(controller->parameters.size(), {});
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
        const AnimatorController::Parameter& p = controller->parameters[i];
        // Each slot gets its default in all three forms, and later reads use the one matching the
        // parameter's type. A default of 3.7 gives number 3.7 and integer 3.
        ParameterValue& v = _parameters[i];
        v.boolean = p.defaultValue.kind == AnimatorValue::Kind::Bool && p.defaultValue.boolean;
        v.number = static_cast<float>(p.defaultValue.number);
        v.integer = static_cast<int>(p.defaultValue.number);
    }
    _layers.assign(controller->layers.size(), {});
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        _layers[l].state = controller->layers[l].defaultStateIndex;
        _layers[l].weight = controller->layers[l].weight;
    }
    return true;
}

void Animator::Rebind() {
    // Forgetting the controller is what forces EnsureRuntime to rebuild; with the pointer still
    // equal it would return early and keep the old values.
    _runtimeFor = nullptr;
    // Quietly: content sets a controller whose own errors were already reported with it.
    if (Prepared() != nullptr) {
        EnsureRuntime();
    }
}

// The gate for all the setters and getters by name: it returns the slot index, or -1 after
// reporting a missing controller, an unknown name or a wrong type. On -1 the setters do nothing
// and the getters return false or zero.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* asking) const {
    if (!EnsureRuntime()) {
        if (!_controller) {
            ReportOnce("no controller", fmt::format("{}(\"{}\") without a controller", asking, name));
        }
        return -1;
    }
    const int index = _runtimeFor->FindParameter(name);
    if (index < 0) {
        ReportOnce("parameter " + std::string(name),
                   fmt::format("controller '{}' has no parameter '{}' ({})", _controller.Id(), name, asking));
        return -1;
    }
    const AnimatorParameterType actual = _runtimeFor->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        // The asking method is part of the key, so SetBool and GetBool on the same wrongly typed
        // parameter are each reported once.
        ReportOnce(fmt::format("type {} {}", name, asking),
                   fmt::format("parameter '{}' of controller '{}' is a {}, not a {} ({})", name, _controller.Id(),
                               EnumToName(actual), EnumToName(type), asking));
        return -1;
    }
    return index;
}

// A trigger is a boolean that stays set until a transition that tests it is taken or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        _parameters[static_cast<size_t>(i)].boolean = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
        _parameters[static_cast<size_t>(i)].boolean = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && _parameters[static_cast<size_t>(i)].boolean;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        _parameters[static_cast<size_t>(i)].boolean = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && _parameters[static_cast<size_t>(i)].boolean;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        _parameters[static_cast<size_t>(i)].number = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? _parameters[static_cast<size_t>(i)].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) {
        _parameters[static_cast<size_t>(i)].integer = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? _parameters[static_cast<size_t>(i)].integer : 0;
}

// Asks the controller directly instead of going through Parameter, so probing for a name does not
// log an error.
bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* controller = Prepared();
    return controller != nullptr && controller->FindParameter(name) >= 0;
}

int Animator::LayerCount() const {
    return EnsureRuntime() ? static_cast<int>(_layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    const AnimatorController* controller = Prepared();
    return controller != nullptr ? controller->FindLayer(name) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // LayerCount also builds the runtime, so once this check passes _layers can be indexed.
    if (layer < 0 || layer >= LayerCount()) {
        ReportOnce(fmt::format("layer {}", layer), fmt::format("SetLayerWeight: no layer {}", layer));
        return;
    }
    _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return 0.0f;
    }
    // The base layer counts as full weight whatever SetLayerWeight stored for it, so Advance does
    // not hold back its events.
    return layer == 0 ? 1.0f : _layers[static_cast<size_t>(layer)].weight;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return {};
    }
    const LayerState& ls = _layers[static_cast<size_t>(layer)];
    // The runtime is known to exist here because LayerCount returned more than zero.
    const AnimatorController::State& state =
        _runtimeFor->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    return {state.name, ls.time, state.length, state.loop};
}

// A negative layer searches from layer 0 upwards and enters only the first one that has the state.
// A layer beyond the last makes the loop run zero times and ends in the report below.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!EnsureRuntime()) {
        if (!_controller) {
            ReportOnce("no controller", fmt::format("Play(\"{}\") without a controller", state));
        }
        return;
    }
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? LayerCount() - 1 : layer;
    for (int l = first; l <= last && l < LayerCount(); ++l) {
        const int index = AnimatorController::FindState(_runtimeFor->layers[static_cast<size_t>(l)], state);
        if (index >= 0) {
            // Only negative start times are corrected; one above 1 is kept, which puts a looping
            // state into a later pass.
            Enter(l, index, std::max(0.0f, normalizedTime));
            return;
        }
    }
    ReportOnce("state " + std::string(state),
               fmt::format("Play: no state '{}' in controller '{}'{}", state, _controller.Id(),
                           layer < 0 ? "" : fmt::format(" layer {}", layer)));
}

// Every change of state goes through here. Equal times mean that no exit point counts as passed
// yet, fresh lets an event at the entry time still fire, and the new generation tells Advance that
// a layer has moved, even when it re-entered the same state.
void Animator::Enter(int layer, int state, double normalizedTime) {
    LayerState& ls = _layers[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = normalizedTime;
    ls.previousTime = normalizedTime;
    ls.fresh = true;
    ++ls.generation;
}

bool Animator::Holds(const AnimatorController::Condition& condition) const {
    using Mode = AnimatorConditionMode;
    const auto index = static_cast<size_t>(condition.parameterIndex);
    const ParameterValue& v = _parameters[index];
    const bool isInt = _runtimeFor->parameters[index].type == AnimatorParameterType::Int;
    // Ordered comparisons are done in double for integers and floats alike, and both are strict: a
    // value of 3 is not greater than 3.
    const double value = isInt ? static_cast<double>(v.integer) : static_cast<double>(v.number);
    const double wanted = condition.value.number;
    switch (condition.mode) {
    case Mode::If:
        return v.boolean;
    case Mode::IfNot:
        return !v.boolean;
    case Mode::Equals:
        // An integer is compared with the wanted number cut to a whole one, so 2.9 matches 2.
        return isInt ? v.integer == static_cast<int>(wanted) : v.boolean == condition.value.boolean;
    case Mode::NotEquals:
        return isInt ? v.integer != static_cast<int>(wanted) : v.boolean != condition.value.boolean;
    case Mode::Greater:
        return value > wanted;
    case Mode::Less:
        return value < wanted;
    }
    return false;
}

// In a loop with exit time 0.75, a step from 0.7 to 0.8 gives floors of -1 and 0, so the exit is
// reached. The next step, from 0.8 to 0.9, gives 0 and 0, and the exit has to wait for the
// following pass.
bool Animator::ExitReached(const AnimatorController::State& state, const LayerState& layer, float exitTime) const {
    // From 1 upwards the exit time counts passes since entry, so 2.5 in a loop means after two and
    // a half of them.
    if (!state.loop || exitTime >= 1.0f) {
        return layer.time >= exitTime;
    }
    // A loop leaves at that point of a pass: the last step must have passed it, however far it went.
    return std::floor(layer.previousTime - exitTime) < std::floor(layer.time - exitTime);
}

// Takes at most one transition for the layer. Those from any state are tried before the current
// state's own, and within each group the first in the list that qualifies wins.
void Animator::TakeTransition(int layer) {
    const AnimatorController::Layer& definition = _runtimeFor->layers[static_cast<size_t>(layer)];
    const LayerState& ls = _layers[static_cast<size_t>(layer)];
    const AnimatorController::State& state = definition.states[static_cast<size_t>(ls.state)];
    const auto take = [&](int index) {
        const AnimatorController::Transition& t = definition.transitions[static_cast<size_t>(index)];
        // A negative fromIndex marks a transition from any state. Without this test, one whose
        // conditions stay true would restart its own target on every step.
        if (t.fromIndex < 0 && t.toIndex == ls.state && !t.canTransitionToSelf) {
            return false;
        }
        if (t.HasExitTime() && !ExitReached(state, ls, t.exitTime)) {
            return false;
        }
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return Holds(c); })) {
            return false;
        }
        // Triggers are used up only after every test has passed, so a refused transition leaves
        // them set. Parameters are shared by all layers, so a trigger consumed by one layer is
        // already gone for the layers after it in this step.
        for (const AnimatorController::Condition& c : t.conditions) {
            if (_runtimeFor->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger) {
                _parameters[static_cast<size_t>(c.parameterIndex)].boolean = false;
            }
        }
        Enter(layer, t.toIndex, 0.0);
        return true;
    };
    for (const int index : definition.anyTransitions) {
        if (take(index)) {
            return;
        }
    }
    for (const int index : state.transitions) {
        if (take(index)) {
            return;
        }
    }
}

// Moves the layer's clock, in units of the state's length, and lists the events it passed. With
// speed 1, state speed 2 and length 4, a step of 0.5 adds 0.25.
void Animator::PlayOn(int layer, float deltaTime, std::vector<DueEvent>& due) {
    LayerState& ls = _layers[static_cast<size_t>(layer)];
    const AnimatorController::State& state =
        _runtimeFor->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    double rate = static_cast<double>(_speed) * state.speed;
    if (state.speedParameterIndex >= 0) {
        rate *= _parameters[static_cast<size_t>(state.speedParameterIndex)].number;
    }
    // A negative speed or speed parameter stops the state rather than playing it backwards, so
    // time does not decrease here.
    rate = std::max(rate, 0.0);
    const double from = ls.time;
    const double to = from + static_cast<double>(std::max(deltaTime, 0.0f)) * rate / state.length;
    const bool closed = ls.fresh;
    ls.fresh = false;
    ls.previousTime = from;
    // The time is not held at 1 even for a state that plays once; ExitReached relies on that for
    // exit times beyond the end, and Phase does the clamping for readers.
    ls.time = to;
    // The entry time itself belongs to the first step in a state; after that each step owns (from, to].
    const auto passed = [&](double t) { return (closed ? t >= from : t > from) && t <= to; };
    // One long step can cover several passes of a loop. Going from 0.9 to 2.1 visits passes 0, 1
    // and 2: an event at 0 comes due at 1.0 and 2.0, one at 0.5 only at 1.5. A state that plays
    // once has just pass 0.
    const double lastPass = state.loop ? std::floor(to) : 0.0;
    for (double pass = state.loop ? std::floor(from) : 0.0; pass <= lastPass; pass += 1.0) {
        for (const int e : state.eventOrder) {
            if (passed(pass + state.events[static_cast<size_t>(e)].normalizedTime)) {
                due.push_back({layer, e});
            }
        }
    }
}

// Transitions are judged on the time reached in the previous step, and a state entered by one
// already moves in this step.
void Animator::Advance(float deltaTime) {
    if (!EnsureRuntime()) {
        return;
    }
    const AnimatorController* controller = _runtimeFor;
    // A handler may destroy this animator, so self is tested before any member is touched again.
    const Ref<Animator> self(this);
    std::vector<DueEvent> due;
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
        TakeTransition(l);
        due.clear();
        PlayOn(l, deltaTime, due);
        // Read after the transition, so only changes made by the handlers below count as a move.
        const unsigned generation = _layers[static_cast<size_t>(l)].generation;
        const AnimatorController::State& state =
            controller->layers[static_cast<size_t>(l)]
                .states[static_cast<size_t>(_layers[static_cast<size_t>(l)].state)];
        for (const DueEvent& d : due) {
            // A handler may stop this animator, swap its controller or move the layer to another state;
            // what was due for the old state then no longer is.
            if (!self || !IsActiveAndEnabled() || _runtimeFor != controller ||
                _layers[static_cast<size_t>(l)].generation != generation) {
                break;
            }
            // The weight is read anew for each event because a handler may change it. A layer at
            // zero weight still keeps time and takes transitions; its events are dropped, not
            // saved up.
            if (GetLayerWeight(l) <= 0.0f) {
                continue;
            }
            Fire(l, state.events[static_cast<size_t>(d.event)], state);
        }
        // A layer moved to another state loses only its own remaining events, whereas these cases
        // end the step for the later layers too.
        if (!self || !IsActiveAndEnabled() || _runtimeFor != controller) {
            return;
        }
    }
}

void Animator::Fire(int layer, const AnimatorController::Event& event, const AnimatorController::State& state) {
    if (_targets.Registry() == nullptr) {
        ReportOnce("operations", fmt::format("clip event '{}' of state '{}' not delivered: the animator was "
                                             "given no operations to call (SetOperations)",
                                             event.operation, state.name));
        return;
    }
    // A copy: a handler that adds or removes a component refreshes the lookup under this loop.
    const std::vector<AnimationEventTargets::Target> targets = _targets.Find(GetGameObject(), event.operation);
    if (targets.empty()) {
        ReportOnce("event " + event.operation,
                   fmt::format("no behaviour offers '{}', called by state '{}' of layer {} of controller '{}'",
                               event.operation, state.name, layer, _controller.Id()));
        return;
    }
    const OperationArgument argument{event.intParameter, event.floatParameter, event.stringParameter};
    for (const AnimationEventTargets::Target& target : targets) {
        // An earlier handler in this loop may have destroyed a component that is still in the
        // copied list.
        Component* component = target.component.Get();
        if (component == nullptr || component->IsDestroyRequested()) {
            continue;
        }
        // Guarding each call separately lets the remaining targets get the event when one handler
        // throws.
        try {
            target.operation->invoke(*component, argument);
        } catch (...) {
            Log::Exception(fmt::format("clip event '{}' of state '{}' on '{}' ({})", event.operation, state.name,
                                       GetGameObject().Name(), component->TypeName()),
                           std::current_exception());
        }
    }
}

// Checks at content build time that each clip event of the controller has a receiver on this
// object, so a misspelt operation shows up before the clip plays. Returns false if any name has
// none.
bool Animator::CheckEvents(const ComponentRegistry& registry, BuildContext& context) {
    SetOperations(registry);
    const AnimatorController* controller = Prepared();
    if (controller == nullptr) {
        return true; // an empty reference, or a controller whose own errors were reported with it
    }
    bool ok = true;
    std::set<std::string, std::less<>> reported;
    for (const AnimatorController::Layer& layer : controller->layers) {
        for (const AnimatorController::State& state : layer.states) {
            for (const AnimatorController::Event& event : state.events) {
                // Each missing operation is reported once, with the first state that calls it,
                // however many states share the name.
                if (reported.contains(event.operation) ||
                    !AnimationEventTargets::Collect(GetGameObject(), registry, event.operation).empty()) {
                    continue;
                }
                reported.insert(event.operation);
                ok = false;
                context.Error("controller",
                              fmt::format("clip event '{}' of state '{}' (layer '{}') in controller '{}': no "
                                          "behaviour on this object offers that operation; it has {}",
                                          event.operation, state.name, layer.name, _controller.Id(),
                                          AnimationEventTargets::Offered(GetGameObject(), registry, this)));
            }
        }
    }
    return ok;
}

// The postponed reset happens here, before the animator can be stepped again. Registering at every
// enable is harmless because the system ignores ids it already has.
void Animator::OnEnable() {
    if (_resetOnEnable) {
        _resetOnEnable = false;
        Rebind();
    }
    if (auto* system = GetEngine().GetSystem<AnimationSystem>()) {
        system->Register(*this);
    }
}

void Animator::OnDisable() {
    // Switching the component off freezes it; its object going inactive (back to a pool, say) starts
    // it over next time, as a fresh copy would.
    if (!_keepStateWhenInactive && !GetGameObject().ActiveInHierarchy()) {
        // Only a note for OnEnable: until then the old state and parameters can still be read.
        _resetOnEnable = true;
    }
}

} // namespace holdout

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorValue.h"
#include "engine/content/EnumNames.h"
#include "engine/content/TypeBuilderFwd.h"

namespace holdout {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

// If: a trigger is set or a bool is true. IfNot: a bool is false. Equals and NotEquals compare a bool
// or an int with `value`; Greater and Less compare a float or an int with it.
enum class AnimatorConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

template <> struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::string_view, 4> Names{"Trigger", "Bool", "Float", "Int"};
};
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::string_view, 6> Names{"If", "IfNot", "Equals", "NotEquals", "Greater", "Less"};
};

// A state machine asset (`"type": "AnimatorController"`): parameters, and layers of states with clip
// lengths, transitions between them and clip events that call operations on the animated object.
// Poses are procedural, so a state is a named clip of a given length that the renderer reads by name
// and time; no key frames live here.
//
// The content loader prepares a controller (checks every name, resolves them to indexes) right after
// reading it. A controller built in code must be prepared before an Animator uses it.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        AnimatorValue defaultValue; // false / 0 when not given
        static void Describe(TypeBuilder<Parameter>& t);
    };

    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        AnimatorValue value;
        int parameterIndex = -1; // prepared
        static void Describe(TypeBuilder<Condition>& t);
    };

    // From a state (or from "Any" state) to a state, when every condition holds and, with an exit time,
    // once the state has played that far (normalised). A loop with an exit time below 1 leaves only as
    // a pass goes by that point, so one whose conditions come true later leaves at the next pass.
    // The triggers a transition tests are used up when it is taken. Transitions are instant.
    struct Transition {
        static constexpr std::string_view AnyState = "Any";

        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1.0f; // negative: none
        // Only for "Any" transitions: whether one may restart the state it leads to.
        bool canTransitionToSelf = false;
        int fromIndex = -1; // prepared; -1 for "Any"
        int toIndex = -1;   // prepared
        bool HasExitTime() const { return exitTime >= 0.0f; }
        static void Describe(TypeBuilder<Transition>& t);
    };

    // Calls `operation` on the behaviours of the animated object when the clip passes its key time,
    // given normalised (`time`, 0..1) or in seconds from the clip's start (`seconds`).
    struct Event {
        float time = -1.0f;
        float seconds = -1.0f;
        std::string operation;
        int intParameter = 0;
        float floatParameter = 0.0f;
        std::string stringParameter;
        float normalizedTime = 0.0f; // prepared
        static void Describe(TypeBuilder<Event>& t);
    };

    struct State {
        std::string name;
        float length = 1.0f; // seconds of one pass at speed 1
        bool loop = false;
        float speed = 1.0f;
        std::string speedParameter; // a float parameter the speed is multiplied by; empty for none
        std::vector<Event> events;
        int speedParameterIndex = -1; // prepared
        std::vector<int> eventOrder;  // prepared: indexes into events by key time
        std::vector<int> transitions; // prepared: indexes into the layer's transitions from this state
        static void Describe(TypeBuilder<State>& t);
    };

    struct Layer {
        std::string name;
        float weight = 1.0f;      // the base layer (index 0) always weighs 1
        std::string defaultState; // empty: the first state
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultStateIndex = 0;       // prepared
        std::vector<int> anyTransitions; // prepared, in listed order
        static void Describe(TypeBuilder<Layer>& t);
    };

    // One problem found by Prepare: the field path inside the asset and what is wrong there.
    struct Problem {
        std::string field;
        std::string message;
    };

    std::string id; // filled by the loader
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    static void Describe(TypeBuilder<AnimatorController>& t);

    // Checks names and values that depend on each other and resolves names to indexes. Returns every
    // problem; the controller is usable only when there were none.
    std::vector<Problem> Prepare();
    bool IsPrepared() const { return _prepared; }

    // -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    static int FindState(const Layer& layer, std::string_view name);

private:
    bool _prepared = false;
};

} // namespace holdout

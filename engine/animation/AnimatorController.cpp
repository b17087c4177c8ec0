/*
 * Declares the content fields of an animator controller and turns the loaded data into a form that
 * can be run by index. The Describe functions bind the fields, and the controller's own adds a
 * check that calls Prepare once the data is there. Prepare resolves parameter and state names to
 * positions, brings event times to one scale, sorts the events and files the transitions under the
 * states they leave. It gathers problems with their field paths instead of stopping at the first,
 * and marks the controller prepared only when there are none.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/BuildContext.h"

namespace holdout {
namespace {

// The prefix brings its own trailing dot: At("layers[0].", "states", 2) gives
// "layers[0].states[2]".
std::string At(const std::string& prefix, const char* list, size_t index) {
    return prefix + list + "[" + std::to_string(index) + "]";
}

std::string TypeName(AnimatorParameterType type) {
    return std::string(EnumToName(type));
}

// Collects problems under one path prefix, with "did you mean" for names.
class Problems {
public:
    void Add(std::string field, std::string message) { list.push_back({std::move(field), std::move(message)}); }
    void Unknown(std::string field, const char* what, const std::string& name,
                 const std::vector<std::string_view>& known) {
        std::string message = "no " + std::string(what) + " named '" + name + "'";
        // An empty answer means there is no name to suggest, and the message then goes without a
        // hint.
        if (const std::string near = TypeDescription::Closest(name, known); !near.empty()) {
            message += " (did you mean '" + near + "'?)";
        }
        Add(std::move(field), std::move(message));
    }
    std::vector<AnimatorController::Problem> list;
};

void CheckDefault(const AnimatorController::Parameter& p, const std::string& path, Problems& problems) {
    const AnimatorValue& v = p.defaultValue;
    // A default that was left out suits any type, triggers included, so the cases below judge only
    // values that were written down.
    if (!v.IsGiven()) {
        return;
    }
    switch (p.type) {
    case AnimatorParameterType::Trigger:
        problems.Add(path, "a trigger has no default");
        break;
    case AnimatorParameterType::Bool:
        if (v.kind != AnimatorValue::Kind::Bool) {
            problems.Add(path, "a bool parameter's default is true or false");
        }
        break;
    case AnimatorParameterType::Float:
        if (v.kind != AnimatorValue::Kind::Number) {
            problems.Add(path, "a float parameter's default is a number");
        }
        break;
    case AnimatorParameterType::Int:
        // Numbers arrive in one kind, whole or not, so wholeness is tested by value: 3 equals its
        // floor and passes, 3.5 has floor 3 and is reported.
        if (v.kind != AnimatorValue::Kind::Number || v.number != std::floor(v.number)) {
            problems.Add(path, "an int parameter's default is a whole number");
        }
        break;
    }
}

// Which modes suit which parameter types, and what kind of value each needs.
void CheckCondition(const AnimatorController::Condition& c, AnimatorParameterType type, const std::string& path,
                    Problems& problems) {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    const std::string mode(EnumToName(c.mode));
    // Used when the mode itself does not fit the type, so the problem lands on ".mode"; a fitting
    // mode with a wrong operand is reported on ".value" instead.
    const auto refuse = [&] {
        problems.Add(path + ".mode",
                     mode + " does not apply to " + TypeName(type) + " parameter '" + c.parameter + "'");
    };
    switch (c.mode) {
    case Mode::If:
        if (type != Type::Trigger && type != Type::Bool) {
            refuse();
        }
        return;
    // Unlike If, this refuses triggers: a trigger can be tested for being set, but not for being
    // unset.
    case Mode::IfNot:
        if (type != Type::Bool) {
            refuse();
        }
        return;
    case Mode::Equals:
    case Mode::NotEquals:
        if (type == Type::Bool) {
            if (c.value.kind != AnimatorValue::Kind::Bool) {
                problems.Add(path + ".value", mode + " on a bool needs true or false");
            }
        } else if (type == Type::Int) {
            if (c.value.kind != AnimatorValue::Kind::Number || c.value.number != std::floor(c.value.number)) {
                problems.Add(path + ".value", mode + " on an int needs a whole number");
            }
        } else {
            // Floats and triggers end up here: a float is compared with Greater or Less, a trigger
            // with If.
            refuse();
        }
        return;
    case Mode::Greater:
    case Mode::Less:
        // The operand needs no whole number even for an int parameter: Greater with 2.5 is
        // accepted and separates 2 from 3.
        if (type != Type::Float && type != Type::Int) {
            refuse();
        } else if (c.value.kind != AnimatorValue::Kind::Number) {
            problems.Add(path + ".value", mode + " needs a number");
        }
        return;
    }
}

} // namespace

void AnimatorController::Parameter::Describe(TypeBuilder<Parameter>& t) {
    t.Field("name", &Parameter::name).Required();
    t.Field("type", &Parameter::type).Required();
    t.Field("default", &Parameter::defaultValue);
}

void AnimatorController::Condition::Describe(TypeBuilder<Condition>& t) {
    t.Field("parameter", &Condition::parameter).Required();
    t.Field("mode", &Condition::mode);
    t.Field("value", &Condition::value);
}

void AnimatorController::Transition::Describe(TypeBuilder<Transition>& t) {
    t.Field("from", &Transition::from).Required();
    t.Field("to", &Transition::to).Required();
    t.Field("conditions", &Transition::conditions);
    t.Field("exitTime", &Transition::exitTime).Min(0.0);
    t.Field("canTransitionToSelf", &Transition::canTransitionToSelf);
}

void AnimatorController::Event::Describe(TypeBuilder<Event>& t) {
    // The lower bounds of time and seconds matter beyond validation: Prepare reads a negative
    // value in either as "not given".
    t.Field("time", &Event::time).Range(0.0, 1.0);
    t.Field("seconds", &Event::seconds).Min(0.0);
    t.Field("operation", &Event::operation).Required();
    t.Field("intParameter", &Event::intParameter);
    t.Field("floatParameter", &Event::floatParameter);
    t.Field("stringParameter", &Event::stringParameter);
}

void AnimatorController::State::Describe(TypeBuilder<State>& t) {
    t.Field("name", &State::name).Required();
    // The bound still lets 0 through; Prepare is what refuses a clip of zero length.
    t.Field("length", &State::length).Min(0.0);
    t.Field("loop", &State::loop);
    t.Field("speed", &State::speed).Min(0.0);
    t.Field("speedParameter", &State::speedParameter);
    t.Field("events", &State::events);
}

void AnimatorController::Layer::Describe(TypeBuilder<Layer>& t) {
    t.Field("name", &Layer::name).Required();
    t.Field("weight", &Layer::weight).Range(0.0, 1.0);
    t.Field("defaultState", &Layer::defaultState);
    t.Field("states", &Layer::states).Required();
    t.Field("transitions", &Layer::transitions);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("layers", &AnimatorController::layers).Required();
    // Content gets its controller prepared here, with each problem reported at its own field. A
    // controller assembled in code does not pass through this check and needs its own call to
    // Prepare.
    t.Check([](AnimatorController& controller, BuildContext& context) {
        const std::vector<Problem> problems = controller.Prepare();
        for (const Problem& problem : problems) {
            context.Error(problem.field, problem.message);
        }
        return problems.empty();
    });
}

// Can be run again after an edit, because the index fields and lists it derives are reset or
// rebuilt on the way. They hold positions, not names, so adding, removing or reordering
// parameters, states or transitions afterwards calls for another run. After a failed run the
// derived data may be incomplete.
std::vector<AnimatorController::Problem> AnimatorController::Prepare() {
    Problems problems;
    std::vector<std::string_view> parameterNames;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        const std::string path = At("", "parameters", i);
        if (p.name.empty()) {
            problems.Add(path + ".name", "a parameter needs a name");
        } else if (FindParameter(p.name) != static_cast<int>(i)) {
            problems.Add(path + ".name", "parameter '" + p.name + "' is declared twice");
        }
        CheckDefault(p, path + ".default", problems);
        // These are views into the parameters' own strings, kept for suggestions; they stay valid
        // because Prepare does not change the parameter list.
        parameterNames.emplace_back(p.name);
    }
    const auto parameter = [&](const std::string& name, const std::string& field) {
        const int index = FindParameter(name);
        if (index < 0) {
            problems.Unknown(field, "parameter", name, parameterNames);
        }
        return index;
    };

    if (layers.empty()) {
        problems.Add("layers", "a controller needs at least one layer");
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        Layer& layer = layers[l];
        const std::string path = At("", "layers", l);
        if (FindLayer(layer.name) != static_cast<int>(l)) {
            problems.Add(path + ".name", "layer '" + layer.name + "' is declared twice");
        }
        if (layer.states.empty()) {
            problems.Add(path + ".states", "a layer needs at least one state");
        }
        std::vector<std::string_view> stateNames;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            State& state = layer.states[s];
            const std::string statePath = At(path + ".", "states", s);
            stateNames.emplace_back(state.name);
            // The Any name is reserved: in a transition's "from" it stands for all states of the
            // layer, so a state with that name could not be told apart from it.
            if (state.name.empty() || state.name == Transition::AnyState) {
                problems.Add(statePath + ".name",
                             "a state needs a name other than '" + std::string(Transition::AnyState) + "'");
            } else if (FindState(layer, state.name) != static_cast<int>(s)) {
                problems.Add(statePath + ".name", "state '" + state.name + "' is declared twice in this layer");
            }
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // lengths.
            if (!(state.length > 0.0f)) {
                problems.Add(statePath + ".length", "a clip lasts longer than 0 seconds");
            }
            // -1 stands for no speed parameter, and also clears what an earlier run left here.
            state.speedParameterIndex = -1;
            if (!state.speedParameter.empty()) {
                state.speedParameterIndex = parameter(state.speedParameter, statePath + ".speedParameter");
                // The index is tested first because an unknown name gives -1, which must not be
                // used as a subscript; that case has already been reported.
                if (state.speedParameterIndex >= 0 &&
                    parameters[static_cast<size_t>(state.speedParameterIndex)].type != AnimatorParameterType::Float) {
                    problems.Add(statePath + ".speedParameter",
                                 "speed parameter '" + state.speedParameter + "' is not a Float");
                }
            }
            for (size_t e = 0; e < state.events.size(); ++e) {
                Event& event = state.events[e];
                const std::string eventPath = At(statePath + ".", "events", e);
                // The two tests are equal when both values are given or neither is, and both cases
                // are wrong. Time 0.5 with seconds at -1 compares true with false and passes. Zero
                // counts as given, so an event can sit at the very start.
                if ((event.time >= 0.0f) == (event.seconds >= 0.0f)) {
                    problems.Add(eventPath, "an event gives either its normalised 'time' or its 'seconds'");
                } else if (event.seconds > state.length) {
                    problems.Add(eventPath + ".seconds",
                                 fmt::format("after the end of the {:g} second clip", state.length));
                } else {
                    // Both forms end up as a fraction of the clip: 0.5 seconds into a 2 second
                    // clip becomes 0.25. Seconds equal to the length are allowed and give 1.
                    event.normalizedTime = event.time >= 0.0f ? event.time : event.seconds / state.length;
                }
                if (event.operation.empty()) {
                    problems.Add(eventPath + ".operation", "an event needs an operation name");
                }
            }
            // Sorts positions rather than the events, so the events keep their listed places and
            // the paths in messages stay true. The sort is stable, so events at the same time keep
            // their listed order: times 0.8, 0.2, 0.2 give the order 1, 2, 0.
            state.eventOrder.resize(state.events.size());
            for (size_t e = 0; e < state.events.size(); ++e) {
                state.eventOrder[e] = static_cast<int>(e);
            }
            std::stable_sort(state.eventOrder.begin(), state.eventOrder.end(), [&state](int a, int b) {
                return state.events[static_cast<size_t>(a)].normalizedTime <
                       state.events[static_cast<size_t>(b)].normalizedTime;
            });
            // Emptied for the transition loop further down, which appends to it; without this a
            // second run would list each transition twice.
            state.transitions.clear();
        }
        // The first state is the default when none is named, and it also stands in when the name
        // is unknown, which is reported.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            const int index = FindState(layer, layer.defaultState);
            if (index < 0) {
                problems.Unknown(path + ".defaultState", "state", layer.defaultState, stateNames);
            } else {
                layer.defaultStateIndex = index;
            }
        }
        layer.anyTransitions.clear();
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            Transition& transition = layer.transitions[t];
            const std::string transitionPath = At(path + ".", "transitions", t);
            const bool fromAny = transition.from == Transition::AnyState;
            // -1 means both "from Any" and "not found", so the code below asks fromAny before it
            // reads the index.
            transition.fromIndex = fromAny ? -1 : FindState(layer, transition.from);
            transition.toIndex = FindState(layer, transition.to);
            if (!fromAny && transition.fromIndex < 0) {
                problems.Unknown(transitionPath + ".from", "state", transition.from, stateNames);
            }
            if (transition.toIndex < 0) {
                problems.Unknown(transitionPath + ".to", "state", transition.to, stateNames);
            }
            // A transition out of a state may rest on its exit time alone, but one from Any needs
            // a condition even if it has an exit time.
            if (transition.conditions.empty() && (fromAny || !transition.HasExitTime())) {
                problems.Add(transitionPath, fromAny ? "a transition from Any needs a condition"
                                                     : "a transition needs a condition or an exit time");
            }
            for (size_t c = 0; c < transition.conditions.size(); ++c) {
                Condition& condition = transition.conditions[c];
                const std::string conditionPath = At(transitionPath + ".", "conditions", c);
                condition.parameterIndex = parameter(condition.parameter, conditionPath + ".parameter");
                // An unknown parameter has no type to check against, and its name has already been
                // reported.
                if (condition.parameterIndex >= 0) {
                    CheckCondition(condition, parameters[static_cast<size_t>(condition.parameterIndex)].type,
                                   conditionPath, problems);
                }
            }
            // Filed by position in listed order, which is the order of priority when a layer looks
            // for a transition. With sources Idle, Any, Idle, the Idle state gets 0 and 2 and the
            // Any list gets 1. A transition with an unknown source is filed nowhere.
            if (fromAny) {
                layer.anyTransitions.push_back(static_cast<int>(t));
            } else if (transition.fromIndex >= 0) {
                layer.states[static_cast<size_t>(transition.fromIndex)].transitions.push_back(static_cast<int>(t));
            }
        }
    }
    // The flag has to be taken before the list is moved out on the next line. The move is spelled
    // out because a member of a local object would otherwise be copied on return.
    _prepared = problems.list.empty();
    return std::move(problems.list);
}

// Exact match on the name, first one wins, -1 when there is none. The duplicate test in Prepare
// depends on getting the first match.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Looks in the one layer it is given, so different layers may use the same state name.
int AnimatorController::FindState(const Layer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace holdout

/*
 * Reads lists of calls from content, binds them to components when objects are built, and runs
 * them on demand. Decode turns each JSON entry into a call definition of object id, operation name
 * and argument. Resolve looks up the object, collects the behaviours that offer the operation and
 * checks that the argument suits each one. Invoke then passes the stored argument without checking
 * it again, relying on Resolve. Problems are gathered rather than stopping at the first, and a
 * single bad call leaves the whole event empty.
 */
#include "engine/content/SceneEvent.h"
#include "engine/content/ContentJson.h"
#include "engine/content/SceneEventField.h"

#include <exception>
#include <limits>
#include <typeindex>

#include <fmt/format.h>

#include "engine/animation/AnimationEventTargets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace holdout {
namespace {

using CallDef = detail::SceneEventCallDef;
using Kind = CallDef::ArgumentKind;

// Path of one key inside a call, such as "_event[1].operation". It builds strings, so it is called
// only while reporting an error.
std::string Member(const FieldPath& call, const char* key) {
    return call.Text() + "." + key;
}

// Checks everything it can before returning. When the result is false, `out` may be partly filled.
bool ReadCall(const Json& j, CallDef& out, DecodeContext& context, const FieldPath& path) {
    if (!j.is_object()) {
        context.Error(path.Text(), R"(expected a call {"object": id, "operation": name}, got )" + DescribeJson(j));
        return false;
    }
    bool ok = true;
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        // Unknown keys are errors, so a misspelt "arguments" is reported instead of silently
        // leaving the call without its argument.
        if (key != "object" && key != "operation" && key != "argument") {
            context.Error(Member(path, key.c_str()), "no such key (a call has 'object', 'operation' and 'argument')");
            ok = false;
        }
    }
    for (const char* key : {"object", "operation"}) {
        const auto it = j.find(key);
        if (it == j.end()) {
            context.Error(Member(path, key), "required key is missing");
            ok = false;
        } else if (!it->is_string() || it->get<std::string>().empty()) {
            context.Error(Member(path, key), "expected a non-empty string, got " + DescribeJson(*it));
            ok = false;
        } else {
            (std::string_view(key) == "object" ? out.object : out.operation) = it->get<std::string>();
        }
    }
    if (const auto it = j.find("argument"); it != j.end()) {
        // A whole number outside the range of int, such as 3000000000, is neither a float nor a
        // string, so it falls through to the error at the end.
        if (it->is_number_integer() && it->get<long long>() >= std::numeric_limits<int>::lowest() &&
            it->get<long long>() <= std::numeric_limits<int>::max()) {
            out.argumentKind = Kind::Int;
            out.argument.intValue = it->get<int>();
            // Filled in for whole numbers too, because Fits lets an operation that takes a float
            // accept them: 2 in content is stored as 2 and as 2.0f.
            out.argument.floatValue = static_cast<float>(out.argument.intValue);
        } else if (it->is_number_float()) {
            // Depends on how the number is written: 2.0 is a float here and will not suit an
            // operation that takes a whole number.
            out.argumentKind = Kind::Float;
            out.argument.floatValue = it->get<float>();
        } else if (it->is_string()) {
            out.argumentKind = Kind::String;
            out.argument.stringValue = it->get<std::string>();
        } else {
            context.Error(Member(path, "argument"), "expected a number or a string, got " + DescribeJson(*it));
            ok = false;
        }
    }
    return ok;
}

const char* Wanted(OperationInfo::Takes takes) {
    switch (takes) {
    case OperationInfo::Takes::Nothing:
        return "nothing";
    case OperationInfo::Takes::Int:
        return "a whole number";
    case OperationInfo::Takes::Float:
        return "a number";
    case OperationInfo::Takes::String:
        return "a string";
    }
    // Reached only by a value outside the enum, since the switch returns for each named one.
    return "nothing";
}

// The kinds must match exactly, except that a whole number also suits a float. An argument given
// to an operation that takes nothing is refused, as is a missing argument where one is wanted.
bool Fits(OperationInfo::Takes takes, Kind given) {
    switch (takes) {
    case OperationInfo::Takes::Nothing:
        return given == Kind::None;
    case OperationInfo::Takes::Int:
        return given == Kind::Int;
    case OperationInfo::Takes::Float:
        return given == Kind::Int || given == Kind::Float;
    case OperationInfo::Takes::String:
        return given == Kind::String;
    }
    return false;
}

} // namespace

void SceneEvent::Invoke() const {
    for (const Call& call : _calls) {
        for (const Target& target : call.targets) {
            Component* component = target.component.Get();
            // Checked right before each call, because an earlier call of the same event may have
            // destroyed this target or asked for its destruction.
            if (component == nullptr || component->IsDestroyRequested()) {
                continue;
            }
            // The handler sits inside the loop, so an exception from one target is logged and the
            // remaining targets and calls still run.
            try {
                target.operation->invoke(*component, call.argument);
            } catch (...) {
                Log::Exception(fmt::format("scene event call '{}' on object '{}' ({})", call.operation, call.object,
                                           component->TypeName()),
                               std::current_exception());
            }
        }
    }
}

bool FieldTraits<SceneEvent>::Decode(const Json& j, Decoded& out, const FieldInfo& /*info*/, DecodeContext& context,
                                     const FieldPath& path) {
    out.clear();
    // Null means an event without calls, whereas an ordinary list field rejects null.
    if (j.is_null()) {
        return true;
    }
    if (!j.is_array()) {
        context.Error(path.Text(), "expected a list of calls, got " + DescribeJson(j));
        return false;
    }
    bool ok = true;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        CallDef call;
        ok = ReadCall(j[i], call, context, FieldPath(path, i)) && ok;
        // Added even when reading failed, so that the index of a call here stays its index in the
        // content, which Resolve uses for its error paths.
        out.push_back(std::move(call));
    }
    return ok;
}

bool FieldTraits<SceneEvent>::Resolve(const Decoded& calls, SceneEvent& out, BuildContext& context,
                                      const FieldPath& path) {
    out = SceneEvent();
    // Comes before the registry test, so an event without calls is valid even where there are no
    // objects to call.
    if (calls.empty()) {
        return true;
    }
    const ComponentRegistry* registry = context.Components();
    if (registry == nullptr) {
        context.Error(path.Text(), "scene events call objects of a scene or template, and there are none here");
        return false;
    }
    bool ok = true;
    std::vector<SceneEvent::Call> resolved;
    resolved.reserve(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const CallDef& def = calls[i];
        const FieldPath callPath(path, i);
        GameObject* object = context.FindObject(def.object);
        if (object == nullptr) {
            context.Error(Member(callPath, "object"), "no object with id '" + def.object + "' in this file");
            ok = false;
            continue;
        }
        // Several behaviours on one object may offer the same operation; each becomes a target,
        // and the call runs on all of them.
        const std::vector<AnimationEventTargets::Target> offered =
            AnimationEventTargets::Collect(*object, *registry, def.operation);
        if (offered.empty()) {
            context.Error(Member(callPath, "operation"),
                          fmt::format("no behaviour on object '{}' offers the operation '{}'; it has {}", def.object,
                                      def.operation, AnimationEventTargets::Offered(*object, *registry)));
            ok = false;
            continue;
        }
        SceneEvent::Call call{def.object, def.operation, def.argument, {}};
        for (const AnimationEventTargets::Target& target : offered) {
            // Every behaviour offering the operation has to accept the argument. If one takes a
            // whole number and another a string, the argument 2 is an error for the second and
            // fails the event.
            if (!Fits(target.operation->takes, def.argumentKind)) {
                const Component& component = *target.component.Get();
                // The registered name is preferred in the message; TypeName stands in when the
                // registry does not know the type.
                const ComponentType* type = registry->Find(std::type_index(typeid(component)));
                context.Error(Member(callPath, "argument"),
                              fmt::format("operation '{}' of {} on object '{}' takes {}, {}", def.operation,
                                          type != nullptr ? type->name : target.component->TypeName(), def.object,
                                          Wanted(target.operation->takes),
                                          def.argumentKind == Kind::None ? "and the call gives none"
                                                                         : "and the call gives something else"));
                ok = false;
                continue;
            }
            call.targets.push_back({target.component, target.operation});
        }
        resolved.push_back(std::move(call));
    }
    // All or nothing: after any error `out` stays the empty event assigned at the top, so no event
    // runs with only some of its calls.
    if (ok) {
        out = SceneEvent(std::move(resolved));
    }
    return ok;
}

} // namespace holdout

#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeDescription.h"
#include "engine/core/Object.h"

namespace holdout {

class Component;

// A list of calls wired in a scene or template: each names an object of the same file by id and an
// operation one of that object's behaviours offers (`t.Operation`), with an argument when the operation
// takes one. As content:
//
//     "_onDone": [{"object": "bossGate", "operation": "Open"},
//                 {"object": "hud", "operation": "ShowBanner", "argument": "Boss!"}]
//
// Everything is checked when the scene or template is built, as clip events are: an unknown object, an
// operation nobody on it offers, or an argument of the wrong kind is a content error. Invoke runs the
// calls in order; every behaviour of the object that offers the operation is called, in component
// order, and one that has been destroyed since is passed over.
class SceneEvent {
public:
    // One behaviour a call reaches.
    struct Target {
        Ref<Component> component;
        const OperationInfo* operation = nullptr;
    };
    struct Call {
        std::string object;    // the id as content wrote it
        std::string operation; // the operation's name
        OperationArgument argument;
        std::vector<Target> targets;
    };

    SceneEvent() = default;
    explicit SceneEvent(std::vector<Call> calls) : _calls(std::move(calls)) {}

    // A call that throws is logged with its stack trace and the remaining calls still run.
    void Invoke() const;

    bool IsEmpty() const { return _calls.empty(); }
    const std::vector<Call>& Calls() const { return _calls; }

private:
    std::vector<Call> _calls;
};

} // namespace holdout

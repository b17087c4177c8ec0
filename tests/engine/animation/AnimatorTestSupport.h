#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/core/Engine.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout::testing {

// Records the clip events that call it, with the frame each came in.
class EventProbe : public Behaviour {
public:
    struct Call {
        std::string what;
        long long frame;
    };

    static void Describe(TypeBuilder<EventProbe>& t) {
        t.Operation("Hit", &EventProbe::Hit);
        t.Operation("Mark", &EventProbe::Mark);
        t.Operation("Count", &EventProbe::Count);
        t.Operation("Boom", &EventProbe::Boom);
        t.Operation("Leave", &EventProbe::Leave);
    }

    void Hit() { Record("Hit"); }
    void Mark(const std::string& label) { Record(label); }
    void Count(int n) { Record("Count " + std::to_string(n)); }
    void Boom() {
        Record("Boom");
        throw std::runtime_error("boom went the handler");
    }
    // Leaves the clip from inside its own event.
    void Leave() {
        Record("Leave");
        GetComponent<Animator>()->Play("Idle");
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.what);
        }
        return names;
    }
    std::vector<long long> FramesOf(std::string_view what) const {
        std::vector<long long> frames;
        for (const Call& call : calls) {
            if (call.what == what) {
                frames.push_back(call.frame);
            }
        }
        return frames;
    }

    std::vector<Call> calls;

private:
    void Record(std::string what) { calls.push_back({std::move(what), GetEngine().GetTime().FrameCount()}); }
};

// A behaviour that offers no operations.
class Mover : public Behaviour {
public:
    static void Describe(TypeBuilder<Mover>& /*t*/) {}
};

inline void RegisterAnimationTestTypes(ComponentRegistry& components) {
    components.Register<EventProbe>("EventProbe");
    components.Register<Mover>("Mover");
}

// An asset file holding one controller "test.controller" with these fields.
inline std::string ControllerFile(const std::string& fields) {
    return R"({"assets": [{"type": "AnimatorController", "id": "test.controller", "fields": )" + fields + "}]}";
}

// The fields of a one-layer controller.
inline std::string OneLayer(const std::string& states, const std::string& transitions = "[]",
                            const std::string& parameters = "[]") {
    return R"({"parameters": )" + parameters + R"(, "layers": [{"name": "Base", "states": )" + states +
           R"(, "transitions": )" + transitions + "}]}";
}

// One object "Unit" with an Animator on the controller and an EventProbe, in an engine with an
// AnimationSystem, stepped in frames of 1/8 s (exact in binary, so key times land on known frames).
class AnimatorScene : public SceneFixture {
public:
    explicit AnimatorScene(const std::string& controllerFields, float frameSeconds = 0.125f)
        : SceneFixture(R"({"name": "T", "objects": [{"id": "unit", "name": "Unit", "components": [
                          {"type": "Animator", "fields": {"controller": "test.controller"}},
                          {"type": "EventProbe"}]}]})",
                       {.components = RegisterAnimationTestTypes,
                        .assets = RegisterEngineAssets,
                        .assetFiles = {ControllerFile(controllerFields)},
                        .frameSeconds = frameSeconds}) {
        GetEngine().AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
    }

    Animator& Anim() const { return Get<Animator>("Unit"); }
    EventProbe& Probe() const { return Get<EventProbe>("Unit"); }
    std::string_view State(int layer = 0) const { return Anim().CurrentState(layer).name; }
};

} // namespace holdout::testing

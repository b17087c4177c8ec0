/*
 * Runs the game frame by frame around one active scene. Step advances the clocks, feeds input,
 * then alternates scene callbacks with the systems registered for each phase. LoadScene only
 * records an index while a frame is running, and ApplySceneChange acts on it once the scene's
 * callbacks and destroys are done. The systems hear of a scene's unloading while it still exists,
 * and of a new one before its content is built.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/input/IInputSource.h"
#include "engine/prefs/IPreferenceStore.h"

namespace holdout {

Engine::Engine(EngineConfig config) : _config(config), _random(config.seed) {
    _time._fixedDeltaTime = config.fixedDeltaTime;
}

Engine::~Engine() {
    if (_scene) {
        for (auto& system : _systems) {
            system->OnSceneUnloading(*_scene);
        }
        _scene->Unload();
        _scene.reset();
    }
}

void Engine::SetPreferences(std::unique_ptr<IPreferenceStore> store) {
    _preferences = std::move(store);
}

IPreferenceStore& Engine::GetPreferences() const {
    if (!_preferences) {
        throw std::logic_error("no preference store was given to the engine");
    }
    return *_preferences;
}

// The phase lists hold raw pointers into objects owned by _systems. They stay valid when that
// vector grows, since only the unique_ptrs move. A system may be listed under several phases.
void Engine::AddSystemImpl(std::unique_ptr<IEngineSystem> system, std::initializer_list<FramePhase> phases) {
    for (FramePhase phase : phases) {
        _phaseSystems[static_cast<size_t>(phase)].push_back(system.get());
    }
    _systems.push_back(std::move(system));
    // A system added after a scene was loaded still gets its load notice, so it need not look for
    // an active scene itself.
    if (_scene) {
        _systems.back()->OnSceneLoaded(*_scene);
    }
}

void Engine::RemoveInputSource(IInputSource& source) {
    _inputSources.erase(std::remove(_inputSources.begin(), _inputSources.end(), &source), _inputSources.end());
}

int Engine::SceneCount() const {
    return _sceneSource ? _sceneSource->SceneCount() : 0;
}

Scene& Engine::GetActiveScene() const {
    if (!_scene) {
        throw std::logic_error("no scene is loaded");
    }
    return *_scene;
}

void Engine::LoadScene(int buildIndex) {
    if (!_sceneSource || buildIndex < 0 || buildIndex >= _sceneSource->SceneCount()) {
        Log::Error("Scene with build index {} is not in the build ({} scenes)", buildIndex, SceneCount());
        return;
    }
    // One slot holds the request, so the last valid LoadScene of a frame wins.
    _pendingScene = buildIndex;
    if (!_inFrame) {
        ApplySceneChange();
    }
}

// Takes effect at once and needs no scene source; the caller fills the returned scene.
Scene& Engine::LoadEmptyScene(int buildIndex, std::string name) {
    if (_scene) {
        for (auto& system : _systems) {
            system->OnSceneUnloading(*_scene);
        }
        _scene->Unload();
    }
    _scene = std::make_unique<Scene>(*this, buildIndex, std::move(name));
    _scenesVisited.push_back(buildIndex);
    for (auto& system : _systems) {
        system->OnSceneLoaded(*_scene);
    }
    return *_scene;
}

void Engine::ApplySceneChange() {
    if (_pendingScene < 0) {
        return;
    }
    const int index = std::exchange(_pendingScene, -1);
    ReplaceScene(index);
}

void Engine::ReplaceScene(int buildIndex) {
    if (_scene) {
        for (auto& system : _systems) {
            system->OnSceneUnloading(*_scene);
        }
        _scene->Unload();
        _scene.reset();
    }
    // Leftover fixed time belongs to the old scene; without this the new one could tick early.
    _fixedAccumulator = 0.0;
    _scene = std::make_unique<Scene>(*this, buildIndex, _sceneSource->SceneName(buildIndex));
    _scenesVisited.push_back(buildIndex);
    Log::Info("Loading scene {} '{}'", buildIndex, _scene->Name());
    for (auto& system : _systems) {
        system->OnSceneLoaded(*_scene);
    }
    // On failure the scene stays active as far as it was built, and the flags tell the program to
    // stop.
    if (!_sceneSource->Build(*_scene, buildIndex)) {
        Log::Error("Scene {} '{}' could not be built; stopping", buildIndex, _scene->Name());
        _fatalError = true;
        _quitRequested = true;
    }
}

void Engine::StepSystems(FramePhase phase, float deltaTime) {
    for (IEngineSystem* system : _phaseSystems[static_cast<size_t>(phase)]) {
        // Caught per system, so one failure is logged and the later systems of the phase still
        // run.
        try {
            system->Step(phase, deltaTime);
        } catch (...) {
            Log::Exception("engine system", std::current_exception());
        }
    }
}

void Engine::Step(float frameSeconds) {
    // A frame stepped from inside a frame would run callbacks and destroys under walks still in progress.
    HOLDOUT_ASSERT(!_inFrame, "Engine::Step was called from inside a frame");
    _inFrame = true;
    const float real = std::max(0.0f, frameSeconds);
    _time._unscaledDeltaTime = real;
    // The cap comes before the scale: with the default cap, a 0.5 s frame at time scale 1 advances
    // game time by about 0.333 s, while unscaled time gets the full 0.5 s.
    _time._deltaTime = std::min(real, _config.maximumDeltaTime) * _time._timeScale;
    _time._time += _time._deltaTime;
    _time._unscaledTime += real;
    ++_time._frameCount;
    _routines.SetFrame(_time._frameCount, _time._time);

    const InputFrame inputFrame{_time._frameCount, _time._unscaledTime};
    for (IInputSource* source : _inputSources) {
        source->Feed(_input, inputFrame);
    }
    StepSystems(FramePhase::Input, real);

    if (_scene) {
        _scene->RunPendingStarts();
        _fixedAccumulator += _time._deltaTime;
        const double step = _time._fixedDeltaTime;
        // A 0.05 s frame with 0.02 s steps runs two ticks and carries 0.01 s over. The small
        // tolerance keeps rounding from delaying a tick that is due; the accumulator may then dip
        // just below zero, which the next frame makes up.
        while (_fixedAccumulator + 1e-9 >= step) {
            _fixedAccumulator -= step;
            _time._inFixedStep = true;
            _scene->RunPendingStarts();
            _scene->FixedUpdate();
            StepSystems(FramePhase::Physics, _time._fixedDeltaTime);
            StepSystems(FramePhase::Contacts, _time._fixedDeltaTime);
            _routines.AfterFixedTick();
            _time._inFixedStep = false;
        }
        _scene->RunPendingStarts();
        _scene->Update();
        _routines.ResumeFrame();
        StepSystems(FramePhase::Navigation, _time._deltaTime);
        StepSystems(FramePhase::Animation, _time._deltaTime);
        StepSystems(FramePhase::Tweens, _time._deltaTime);
        _scene->LateUpdate();
        _scene->ProcessDestroys();
    }
    _inFrame = false;
    // No walk over the scene's objects is in progress here, so the old scene can go, and Render
    // already sees the new one.
    ApplySceneChange();
    StepSystems(FramePhase::Render, real);
    // Edges are cleared once the frame has seen them, not at its start: input that code or a window feeds
    // between two frames then belongs to the next frame, quick taps included.
    _input.BeginFrame();
}

void Engine::SetApplicationPaused(bool paused) {
    if (_scene) {
        _scene->ApplicationPause(paused);
    }
}

} // namespace holdout

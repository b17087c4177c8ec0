#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"

namespace holdout {

class IInputSource;
class IPreferenceStore;

struct EngineConfig {
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a debugger break) is cut short so physics does not explode.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// The platform layer's root: clocks, input, randomness, routines, the active scene and the systems
// stepped around it. One Engine per running game (and per test); nothing in it is global.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Input& GetInput() { return _input; }
    const Input& GetInput() const { return _input; }
    RandomService& GetRandom() { return _random; }
    RoutineScheduler& GetRoutines() { return _routines; }
    const RoutineScheduler& GetRoutines() const { return _routines; }

    // The preference store is given by the composition root (SQLite in the game, memory in tests).
    void SetPreferences(std::unique_ptr<IPreferenceStore> store);
    IPreferenceStore& GetPreferences() const;
    bool HasPreferences() const { return _preferences != nullptr; }

    // Systems are owned by the engine and stepped in the phases they ask for, in the order added.
    template <typename T> T& AddSystem(std::unique_ptr<T> system, std::initializer_list<FramePhase> phases) {
        T& ref = *system;
        AddSystemImpl(std::move(system), phases);
        return ref;
    }
    template <typename T> T* GetSystem() const {
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }
    void AddInputSource(IInputSource& source) { _inputSources.push_back(&source); }
    void RemoveInputSource(IInputSource& source);

    // Scenes by build index.
    void SetSceneSource(ISceneSource& source) { _sceneSource = &source; }
    int SceneCount() const;
    // Loads at the end of the current frame (or at once when no frame is running).
    void LoadScene(int buildIndex);
    // An empty scene, for tests and tools that build objects in code.
    Scene& LoadEmptyScene(int buildIndex = 0, std::string name = "Untitled");
    bool HasActiveScene() const { return _scene != nullptr; }
    Scene& GetActiveScene() const;
    // Build indexes of every scene loaded so far, in order (for the run summary).
    const std::vector<int>& ScenesVisited() const { return _scenesVisited; }

    // Runs one frame of `frameSeconds` real time; see FrameOrder.h.
    void Step(float frameSeconds);
    bool InFrame() const { return _inFrame; }

    void SetApplicationPaused(bool paused);
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // True when a requested scene could not be built (bad content); the program should stop.
    bool HasFatalError() const { return _fatalError; }

private:
    void AddSystemImpl(std::unique_ptr<IEngineSystem> system, std::initializer_list<FramePhase> phases);
    void StepSystems(FramePhase phase, float deltaTime);
    void ApplySceneChange();
    void ReplaceScene(int buildIndex);

    EngineConfig _config;
    Time _time;
    Input _input;
    RandomService _random;
    RoutineScheduler _routines;
    std::unique_ptr<IPreferenceStore> _preferences;
    std::vector<std::unique_ptr<IEngineSystem>> _systems;
    std::array<std::vector<IEngineSystem*>, FramePhaseCount> _phaseSystems;
    std::vector<IInputSource*> _inputSources;
    ISceneSource* _sceneSource = nullptr;
    std::unique_ptr<Scene> _scene;
    std::vector<int> _scenesVisited;
    int _pendingScene = -1;
    double _fixedAccumulator = 0.0;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _fatalError = false;
};

} // namespace holdout

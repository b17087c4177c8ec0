/*
 * Turns behaviour callbacks into text lines in a vector the test owns, and picks lines back out by
 * their ending. Several recorders can share one vector, so its order is the order of calls across
 * objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace holdout::testing {

// A behaviour that writes "<label>.<Callback>" into a shared log, so tests can assert orders.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& log, std::string label) : _log(&log), _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    void Note(const std::string& what) { _log->push_back(_label + "." + what); }

private:
    // Not owned: the vector must outlive the recorder, whose OnDestroy still writes to it.
    std::vector<std::string>* _log;
    std::string _label;
};

// Keeps order and duplicates. Pass ".Update" with its dot to leave out "a.FixedUpdate" and
// "a.LateUpdate", which also end in "Update".
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& line : log) {
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace holdout::testing

#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"

namespace holdout {

// A developer's aid for watching a stage in slow motion or fast forward: sets the global time scale
// when it wakes and whenever its value is changed. No game code changes the time scale; pausing is a
// signal.
class TimeScaler final : public Behaviour {
public:
    static void Describe(TypeBuilder<TimeScaler>& t);

    float TimeScale() const { return _timeScale; }
    // Applied at once if this behaviour is awake, else when it wakes.
    void SetTimeScale(float timeScale);

    void Awake() override;

private:
    void Apply();

    float _timeScale = 1.0f;
};

} // namespace holdout

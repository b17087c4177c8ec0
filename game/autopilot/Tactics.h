#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "game/autopilot/AutopilotSettings.h"
#include "game/autopilot/Battlefield.h"

namespace holdout {

class RandomService;

// What the scripted player wants to do next, in the order a careful player weighs it: get away when
// zombies close in, fight standing when one is in reach, pay a pad when the load covers it, pick up
// what lies safely about, and otherwise wait near the house on the side the zombies come from.
class Tactics {
public:
    enum class Intent { Idle, Retreat, Fight, Pay, Collect, Guard };

    struct Plan {
        Intent intent = Intent::Idle;
        // Stand still (stick released) or run at the goal.
        bool stand = true;
        Vec3 goal{0.0f};
    };

    explicit Tactics(const AutopilotSettings& settings) : _settings(&settings) {}

    Plan Decide(const Battlefield& field, RandomService& random);
    void Reset();

    static std::string_view Name(Intent intent);

private:
    std::optional<Plan> Retreat(const Battlefield& field) const;
    std::optional<Plan> Pay(const Battlefield& field);
    std::optional<Plan> Collect(const Battlefield& field) const;
    Plan Guard(const Battlefield& field, RandomService& random);
    Vec3 ClampHome(const Battlefield& field, Vec3 point) const;

    const AutopilotSettings* _settings;
    // The pad being paid, and what it still wanted when the hero set off for it.
    std::optional<std::uint64_t> _pad;
    int _padRemaining = 0;
    // The offset of the guard point, drawn again whenever the side to guard changes.
    Vec2 _jitter{0.0f};
    std::optional<Vec2> _guardSide;
};

} // namespace holdout

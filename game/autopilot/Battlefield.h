#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace holdout {

class Scene;

// What the scripted player sees of a stage in one look: the hero, the zombies, what lies on the ground,
// the build pads and the fence line round the house. It is read through the game's public accessors
// and never changes anything.
struct Battlefield {
    struct Pad {
        Vec3 position{0.0f};
        // Resources still missing for the next purchase (or for the action).
        int remaining = 0;
        // False for a one-shot pad that has run its action.
        bool open = true;
        // The pad's object, to tell pads apart from one look to the next.
        std::uint64_t id = 0;
    };
    struct Fence {
        Vec3 position{0.0f};
        bool standing = true;
    };

    bool hasHero = false;
    Vec3 hero{0.0f};
    float heroHealthFraction = 1.0f;
    // The hero has fallen or the stage is over: nothing is steered any more.
    bool heroOut = false;
    int carried = 0;
    // The house, or where the hero stands when the stage has none.
    Vec3 home{0.0f};
    bool hasHouse = false;
    std::vector<Vec3> zombies;
    std::vector<Vec3> pickups;
    std::vector<Pad> pads;
    std::vector<Fence> fences;
    std::optional<Vec3> gate;
    // Mean distance of the fence line from the house; 0 without fences.
    float ringRadius = 0.0f;

    static Battlefield Look(Scene& scene);

    // Ground-plane distance, the only one the player cares about.
    static float Flat(Vec3 a, Vec3 b);
    // Living zombies within `radius` of `point`.
    int ZombiesNear(Vec3 point, float radius) const;
    // The living zombie nearest `point`, if any.
    std::optional<Vec3> NearestZombie(Vec3 point) const;
    // Inside the fence line (or anywhere, when there is none).
    bool Inside(Vec3 point) const;
};

} // namespace holdout

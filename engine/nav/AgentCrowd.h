#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/ObstacleAvoidance.h"

class dtCrowd;

namespace holdout {

class TiledNavMesh;

struct CrowdAgentSetup {
    float radius = 0.4f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float acceleration = 8.0f;
    ObstacleAvoidance avoidance = ObstacleAvoidance::Medium;
};

// What steers the whole crowd, from the navigation settings.
struct CrowdTuning {
    float neighbourRadii = 6.0f;
    float neighbourRangeMin = 1.5f;
    float pathOptimizationRadii = 15.0f;
    float pathOptimizationRangeMin = 3.0f;
    float separationWeight = 2.0f;
    int shortcutStagger = 4;
    // The velocity search of each avoidance quality, Low, Medium and High.
    struct AvoidancePattern {
        int divisions = 5;
        int rings = 2;
        int depth = 1;
    };
    std::array<AvoidancePattern, 3> avoidance{{{5, 2, 1}, {5, 2, 2}, {7, 2, 3}}};
    float avoidanceVelocityBias = 0.5f;
};

// The walkers of one navmesh, steered together by DetourCrowd: path following, avoidance of each other,
// and being pushed apart when they touch. Agents are known by the index Add gives them.
class AgentCrowd {
public:
    AgentCrowd(TiledNavMesh& mesh, int maxAgents, float maxAgentRadius, const CrowdTuning& tuning = {});
    ~AgentCrowd();
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    bool Valid() const { return _valid; }
    // -1 when the crowd is full. An agent added off the mesh stays put until placed.
    int Add(const Vec3& position, const CrowdAgentSetup& setup);
    void Remove(int index);
    void Configure(int index, const CrowdAgentSetup& setup);

    bool RequestTarget(int index, std::uint32_t ref, const Vec3& target);
    void ResetTarget(int index);
    // Velocity to zero at once, whatever the acceleration.
    void Halt(int index);
    // Moves the agent towards `point` over the mesh surface, stopping at walls: how a push is taken.
    void Slide(int index, const Vec3& point);
    // Puts the agent at a point of the mesh (found with TiledNavMesh::FindNearest), standing still.
    void Place(int index, std::uint32_t ref, const Vec3& point);

    bool OnMesh(int index) const;
    bool Pending(int index) const;
    Vec3 Position(int index) const;
    Vec3 Velocity(int index) const;
    // Along the corridor to its target, plus the straight gap to the requested target when the path
    // stops short of it; the straight line while the path is still being searched for. Once the
    // distance is known to exceed `enough`, any value above it may come back (a cheaper bound).
    float RemainingDistance(int index, float enough = std::numeric_limits<float>::infinity()) const;
    int ActiveCount() const;

    void Update(float deltaTime);

private:
    struct FreeCrowd {
        void operator()(dtCrowd* crowd) const;
    };

    // The measured length of an agent's path beyond its last steering corner, and what it depends on.
    struct PathTail {
        Vec3 corner{0.0f};
        std::uint32_t lastPoly = 0;
        Vec3 end{0.0f};
        unsigned char targetState = 0;
        long long measuredAt = 0;
        float length = -1.0f; // below zero: nothing measured
    };

    TiledNavMesh* _mesh;
    CrowdTuning _tuning;
    std::unique_ptr<dtCrowd, FreeCrowd> _crowd;
    mutable std::vector<PathTail> _tails; // by agent index
    std::vector<unsigned char> _avoids;   // by agent index: the setup asked for the velocity search
    long long _updates = 0;
    bool _valid = false;
};

} // namespace holdout

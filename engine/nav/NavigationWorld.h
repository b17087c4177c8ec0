#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/nav/TiledNavMesh.h"

namespace holdout {

class AgentCrowd;
class NavAgent;
class NavObstacle;
class NavSurface;
class Scene;

// The navigation of the active scene: its navmesh, the carving obstacles cut into it, and the crowd of
// NavAgents walking on it. Stepped in FramePhase::Navigation with the frame's game time.
//
// The navmesh is built from the scene's NavSurfaces and static NavObstacles on the first navigation
// step after the scene is built, or earlier when an agent first asks for a path; it is dropped when the
// scene unloads. Switching a NavSurface or a static obstacle later rebuilds it (tens of milliseconds,
// and every agent re-plans), so anything that comes and goes in play should carve.
class NavigationWorld final : public IEngineSystem {
public:
    explicit NavigationWorld(NavigationSettings settings = {});
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void Step(FramePhase phase, float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    const NavigationSettings& Settings() const { return _settings; }
    bool HasNavMesh() const { return _mesh != nullptr; }
    // Builds now if the scene has no mesh yet or its static parts changed; false when it has no ground.
    bool EnsureNavMesh();
    // The closest point of the mesh within the snap distance of `point`.
    std::optional<Vec3> SamplePosition(const Vec3& point);

    int AgentsInCrowd() const;
    // Carving obstacles cut into the mesh right now.
    int CarvedObstacles() const;
    // No obstacle change is waiting for its tiles to be rebuilt.
    bool ObstaclesUpToDate() const;
    int PolygonCount() const;
    int BuildCount() const { return _buildCount; }
    double LastBuildMilliseconds() const { return _lastBuildMilliseconds; }

private:
    friend class NavAgent;
    friend class NavObstacle;
    friend class NavSurface;

    struct CarveEntry {
        Ref<NavObstacle> owner;
        std::uint32_t ref = 0;
        CarveBox placed;
        bool wanted = true;
    };

    // From the components.
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    bool SetAgentDestination(NavAgent& agent, const Vec3& destination);
    void ResetAgentPath(NavAgent& agent);
    bool WarpAgent(NavAgent& agent, const Vec3& position);
    void HaltAgent(NavAgent& agent);
    float AgentRemainingDistance(const NavAgent& agent) const;
    bool AgentPathPending(const NavAgent& agent) const;
    Vec3 AgentVelocity(const NavAgent& agent) const;
    bool AgentOnMesh(const NavAgent& agent) const;
    void SetCarving(NavObstacle& obstacle, bool on);
    void StaticGeometryChanged(Scene& scene);

    void Drop();
    void Build();
    void AdoptLiveComponents();
    bool JoinCrowd(NavAgent& agent);
    bool RequestPath(NavAgent& agent);
    bool PlaceOnMesh(NavAgent& agent, const Vec3& point, const Vec3& halfExtents);
    void ReconcileObstacles();
    void SyncAgent(NavAgent& agent);
    void MoveObject(NavAgent& agent, float deltaTime);
    void ReplanAll();
    CarveBox CarveBoxOf(const NavObstacle& obstacle) const;
    // Voxelising rounds ground up to the next cell, so the mesh floats up to a cell height above it.
    Vec3 ToGround(const Vec3& onMesh) const;
    Vec3 SnapExtents() const;
    Vec3 PlacementExtents() const;

    NavigationSettings _settings;
    Scene* _scene = nullptr;
    // The crowd points into the mesh, so it is declared after it and goes first.
    std::unique_ptr<TiledNavMesh> _mesh;
    std::unique_ptr<AgentCrowd> _crowd;
    bool _needsBuild = false;
    std::vector<NavAgent*> _agents; // registered agents, in the order they were enabled
    std::vector<CarveEntry> _carves;
    long long _stepCount = 0;
    int _buildCount = 0;
    double _lastBuildMilliseconds = 0.0;
    bool _warnedCrowdFull = false;
    bool _warnedObstaclesFull = false;
};

} // namespace holdout

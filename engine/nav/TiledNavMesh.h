#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/nav/NavigationSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace holdout {

struct NavGeometry;

// A box cut out of the mesh at run time: centre, half sizes, and a turn about the vertical in radians
// (0 leaves the box's x along world x; positive turns it as a positive yaw turns a transform).
struct CarveBox {
    Vec3 center{0.0f};
    Vec3 halfExtents{0.0f};
    float yaw = 0.0f;

    friend bool operator==(const CarveBox&, const CarveBox&) = default;
};

// The navmesh of one scene: Recast tiles kept compressed in a Detour tile cache, so boxes can be cut out
// and put back at run time by rebuilding only the tiles they touch. Polygon references are 32-bit.
class TiledNavMesh {
public:
    enum class ObstacleResult { Added, Busy, Full };

    // Null (with `error` set) when there is no walkable ground or Recast refuses the input.
    static std::unique_ptr<TiledNavMesh> Build(const NavGeometry& geometry, const NavigationSettings& settings,
                                               std::string& error);
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    // Busy: the cache takes a limited number of changes between updates; try again after the next one.
    ObstacleResult AddObstacle(const CarveBox& box, std::uint32_t& ref);
    // False when the cache is busy; try again after the next update.
    bool RemoveObstacle(std::uint32_t ref);
    // Rebuilds tiles for pending obstacle changes, at most `maxTiles` of them. True when any tile was
    // rebuilt, which leaves every polygon reference into those tiles stale.
    bool Update(int maxTiles);
    bool UpToDate() const { return !_pending; }

    // The closest point of the mesh within the box of `halfExtents` round `point`; 0 when there is none.
    std::uint32_t FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;

    dtNavMesh& Mesh() const;
    dtNavMeshQuery& Query() const;
    const dtQueryFilter& Filter() const;
    int PolygonCount() const;

    struct Impl; // Recast's and Detour's objects, kept out of this header
    explicit TiledNavMesh(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
    bool _pending = false;
};

} // namespace holdout

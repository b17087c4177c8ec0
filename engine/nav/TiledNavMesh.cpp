/*
 * Builds a walkable mesh from a scene's ground triangles and blocker outlines, and lets boxes be
 * cut out of it afterwards. Build turns the settings into voxel units, sets up the tile cache, the
 * mesh and its query, then takes the world tile by tile: RasterizeTile makes compressed height
 * layers, the cache takes them over, and the mesh tile is built from them. At run time AddObstacle
 * and RemoveObstacle only queue a change and mark it pending; Update then rebuilds the tiles.
 * Because the cache keeps the layers without any boxes cut in, removing a box brings the ground
 * back without voxelising again.
 */
#include "engine/nav/TiledNavMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <lz4.h>

#include "engine/nav/NavGeometry.h"

namespace holdout {
namespace {

// Detour can be built with 64-bit references; FindNearest and its callers would then cut off the
// upper half without notice.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "the engine keeps polygon references in 32 bits");

// GroundPolygons puts this flag on each polygon and the query filter asks for it. Detour's filter
// rejects a polygon that shares no flag with it, so the two must stay in step.
constexpr unsigned short WalkFlag = 1;
// An average used to size the cache and the reference bits, not a cap on one tile: 10 by 10 tiles
// give 400 slots, and a tile with six floors may use slots that flatter tiles leave free.
constexpr int LayersPerTile = 4; // ground and a few floors above it
constexpr int MaxLayersPerTile = 32;
// The size of the query's node pool, which bounds how far a path search can spread before it has
// to settle for a partial path.
constexpr int QueryNodes = 2048;

// Tile layers are small and mostly runs of equal bytes; lz4 keeps rebuilds cheap.
struct Lz4Compressor final : dtTileCacheCompressor {
    // The worst case for bytes that do not compress at all, so a buffer of this size is large
    // enough for any layer.
    int maxCompressedSize(const int bufferSize) override { return LZ4_compressBound(bufferSize); }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        const int size = LZ4_compress_default(reinterpret_cast<const char*>(buffer),
                                              reinterpret_cast<char*>(compressed), bufferSize, maxCompressedSize);
        // LZ4 reports a failed compression as 0, whereas decompression below reports failure as a
        // negative number.
        if (size <= 0) {
            return DT_FAILURE;
        }
        *compressedSize = size;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed), reinterpret_cast<char*>(buffer),
                                             compressedSize, maxBufferSize);
        if (size < 0) {
            return DT_FAILURE;
        }
        *bufferSize = size;
        return DT_SUCCESS;
    }
};

// Every polygon is plain ground that anyone may walk.
struct GroundPolygons final : dtTileCacheMeshProcess {
    // The cache calls this whenever it builds a tile, including rebuilds after an obstacle change,
    // so the flags are set again each time and need no separate upkeep.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = WalkFlag;
        }
    }
};

// Recast and Detour allocate through their own hooks, so each object has to go back through its
// matching free function; a plain delete would not pair with the allocation.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeLayers {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
struct FreeMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeCache {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct FreeData {
    void operator()(unsigned char* p) const { dtFree(p); }
};
// Owns one compressed layer until the cache accepts it, so an early return while building frees
// whatever has been collected.
struct LayerData {
    std::unique_ptr<unsigned char, FreeData> bytes;
    int size = 0;
};

// The smallest power of two not below v: 400 gives 512, 512 stays 512, and anything up to 1 gives
// 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// Rounds down: 512 gives 9 and 1000 also gives 9. Values below 2 give 0.
int Log2(int v) {
    int bits = 0;
    while ((1 << (bits + 1)) <= v) {
        ++bits;
    }
    return bits;
}

} // namespace

// The cache keeps pointers to the allocator, compressor and process members, so an Impl must not
// move once Build has initialised the cache; it is therefore held by pointer from the start.
struct TiledNavMesh::Impl {
    NavigationSettings settings;
    rcConfig config{};
    dtTileCacheAlloc allocator;
    Lz4Compressor compressor;
    GroundPolygons process;
    // Declared after what the cache points at, so it goes first.
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtTileCache, FreeCache> cache;
    // Holds a raw pointer to the mesh, so it too is declared after the mesh and destroyed before
    // it.
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;

    // One tile's column of the world voxelised, blockers cut out, shrunk by the agent radius and split
    // into height layers, each compressed for the cache.
    bool RasterizeTile(const NavGeometry& geometry, int tx, int ty, std::vector<LayerData>& out);
};

// Appends to `out` and returns false as soon as a Recast step fails. A tile without ground is no
// failure: it returns true and adds no layers.
bool TiledNavMesh::Impl::RasterizeTile(const NavGeometry& geometry, int tx, int ty, std::vector<LayerData>& out) {
    rcContext context(false);
    rcConfig tile = config;
    const float tileWorld = static_cast<float>(config.tileSize) * config.cs;
    const float border = static_cast<float>(config.borderSize) * config.cs;
    // The tile is widened by the border on each side so that filtering and eroding see the
    // neighbouring ground; otherwise each tile seam would look like a ledge. With 48 cells of 0.25
    // and a border of 5, tile 1 covers 10.75 to 25.25 from the origin instead of 12 to 24. The
    // vertical range stays that of the whole world.
    tile.bmin[0] = config.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    tile.bmin[2] = config.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    tile.bmax[0] = config.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    tile.bmax[2] = config.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, tile.width, tile.height, tile.bmin, tile.bmax, tile.cs, tile.ch)) {
        return false;
    }
    const auto vertexCount = static_cast<int>(geometry.vertices.size());
    const auto triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so they take up space and limit the headroom beneath them.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    // Recast reads the vertices as a flat run of floats, three to a vertex, so Vec3 has to be
    // exactly three packed floats.
    const float* vertices = &geometry.vertices.front().x;
    rcMarkWalkableTriangles(&context, tile.walkableSlopeAngle, vertices, vertexCount, geometry.triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(), areas.data(), triangleCount,
                              *solid, tile.walkableClimb)) {
        return false;
    }
    // These filters must run on the solid spans, because the compact form below keeps only
    // walkable ones. The first lets walkers step onto low bumps within the climb height, the
    // second removes edges with too deep a drop, the third removes places without enough headroom.
    rcFilterLowHangingWalkableObstacles(&context, tile.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, tile.walkableHeight, tile.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, tile.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, tile.walkableHeight, tile.walkableClimb, *solid, *compact)) {
        return false;
    }
    // Cut before eroding, so the walker keeps its radius from blockers as it does from the ground's edge.
    std::vector<float> outline;
    // The outline is flat, its y being world z. The height written here is ignored, since minY and
    // maxY bound the cut; Recast expects the outline to be convex.
    for (const NavGeometry::Blocker& blocker : geometry.blockers) {
        outline.clear();
        for (const Vec2& p : blocker.outline) {
            outline.insert(outline.end(), {p.x, 0.0f, p.y});
        }
        rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(blocker.outline.size()), blocker.minY,
                             blocker.maxY, RC_NULL_AREA, *compact);
    }
    if (!rcErodeWalkableArea(&context, tile.walkableRadius, *compact)) {
        return false;
    }
    std::unique_ptr<rcHeightfieldLayerSet, FreeLayers> layers(rcAllocHeightfieldLayerSet());
    // Splits overlapping floors into layers that each hold one height per cell, the form the cache
    // stores, and strips the border added above.
    if (!layers || !rcBuildHeightfieldLayers(&context, *compact, tile.borderSize, tile.walkableHeight, *layers)) {
        return false;
    }
    for (int i = 0; i < std::min(layers->nlayers, MaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header keeps the cell sizes in single bytes, so the tile size has to stay at 255
        // cells or less.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
            return false;
        }
        out.push_back({std::unique_ptr<unsigned char, FreeData>(data), size});
    }
    return true;
}

TiledNavMesh::TiledNavMesh(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
TiledNavMesh::~TiledNavMesh() = default;

// Each failure sets `error` and returns null, and the half-built Impl cleans up after itself. The
// cache and the mesh must both be initialised before the tile loop, which fills one from the
// other.
std::unique_ptr<TiledNavMesh> TiledNavMesh::Build(const NavGeometry& geometry, const NavigationSettings& settings,
                                                  std::string& error) {
    if (!geometry.HasGround()) {
        error = "the scene has no walkable ground";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    rcConfig& cfg = impl->config;
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes against the walker, so the mesh never promises more room than it needs: with
    // 0.25 cells in both directions, a height of 1.8 becomes 8 cells, a climb of 0.4 becomes 1 and
    // a radius of 0.6 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    // Eroding reaches walkableRadius cells inwards, so the border has to be at least that wide;
    // three more cells give slack. A radius of 2 gives a border of 5, and a 48-cell tile is
    // voxelised 58 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const Bounds ground = geometry.GroundBounds();
    const Vec3 lo = ground.Min();
    const Vec3 hi = ground.Max();
    // Headroom above the highest ground, so clearance up there is measured rather than clipped.
    const float bmin[3] = {lo.x, lo.y - 1.0f, lo.z};
    const float bmax[3] = {hi.x, hi.y + settings.agentHeight + 1.0f, hi.z};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Allows 1000 height cells, margins included. With cells of 0.2 that is 200 units, which
    // leaves 196 for the ground itself when the agent is 2 tall.
    if ((bmax[1] - bmin[1]) / cfg.ch > 250.0f * LayersPerTile) {
        error = "the walkable ground spans too much height for the cell height";
        return nullptr;
    }
    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridWidth, &gridHeight);
    // Rounds up so that a partly filled last tile still counts: 100 cells at 48 per tile make 3
    // tiles.
    const int tilesX = (gridWidth + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridHeight + cfg.tileSize - 1) / cfg.tileSize;

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, bmin);
    cacheParams.cs = cfg.cs;
    cacheParams.ch = cfg.ch;
    cacheParams.width = cfg.tileSize;
    cacheParams.height = cfg.tileSize;
    // The cache takes these three in world units, unlike the cell counts in the config.
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentMaxClimb;
    cacheParams.maxSimplificationError = cfg.maxSimplificationError;
    cacheParams.maxTiles = tilesX * tilesZ * LayersPerTile;
    cacheParams.maxObstacles = settings.maxObstacles;
    impl->cache.reset(dtAllocTileCache());
    if (!impl->cache ||
        dtStatusFailed(impl->cache->init(&cacheParams, &impl->allocator, &impl->compressor, &impl->process))) {
        error = "the tile cache could not be set up";
        return nullptr;
    }

    // 32-bit references: tile and polygon bits share 22, the rest is the salt that spots stale ones.
    const int tileBits = std::min(Log2(NextPowerOfTwo(tilesX * tilesZ * LayersPerTile)), 14);
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, bmin);
    meshParams.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    meshParams.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    // 400 layers round up to 512, so 9 bits number the tiles and 13 are left for 8192 polygons in
    // each. At the cap of 14 tile bits only 256 polygons per tile remain. The 10 bits left for the
    // salt are the fewest Detour accepts.
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&meshParams))) {
        error = "the navmesh could not be set up (" + std::to_string(tilesX * tilesZ) + " tiles)";
        return nullptr;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), QueryNodes))) {
        error = "the navmesh query could not be set up";
        return nullptr;
    }
    impl->filter.setIncludeFlags(WalkFlag);
    impl->filter.setExcludeFlags(0);

    std::vector<LayerData> layers;
    for (int ty = 0; ty < tilesZ; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            layers.clear();
            if (!impl->RasterizeTile(geometry, tx, ty, layers)) {
                error = "tile " + std::to_string(tx) + "," + std::to_string(ty) + " could not be voxelised";
                return nullptr;
            }
            for (LayerData& layer : layers) {
                // Once added, the cache owns the bytes.
                if (dtStatusSucceed(
                        impl->cache->addTile(layer.bytes.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    // Released only on success, or the bytes would be freed twice. A refused layer
                    // stays with LayerData, which frees it.
                    static_cast<void>(layer.bytes.release());
                }
            }
            // Has to follow the loop above, since it builds from the layers the cache holds for
            // this column.
            impl->cache->buildNavMeshTilesAt(tx, ty, impl->mesh.get());
        }
    }
    return std::make_unique<TiledNavMesh>(std::move(impl));
}

// Only queues the cut: the mesh is unchanged until Update runs, and `ref` is written only when the
// result is Added. The box is passed on as given, and the agent radius was eroded before the
// layers were stored, so any clearance round the box must already be in its size.
TiledNavMesh::ObstacleResult TiledNavMesh::AddObstacle(const CarveBox& box, std::uint32_t& ref) {
    const float center[3] = {box.center.x, box.center.y, box.center.z};
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    dtObstacleRef obstacle = 0;
    const dtStatus status = _impl->cache->addBoxObstacle(center, half, box.yaw, &obstacle);
    if (dtStatusFailed(status)) {
        // A full request queue clears with the next update, so the caller may retry. Any other
        // failure is reported as Full.
        return dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ? ObstacleResult::Busy : ObstacleResult::Full;
    }
    ref = obstacle;
    _pending = true;
    return ObstacleResult::Added;
}

bool TiledNavMesh::RemoveObstacle(std::uint32_t ref) {
    if (dtStatusFailed(_impl->cache->removeObstacle(ref))) {
        return false;
    }
    _pending = true;
    return true;
}

// Does nothing and returns false while no change is queued, so it is cheap to call on each step.
bool TiledNavMesh::Update(int maxTiles) {
    if (!_pending) {
        return false;
    }
    bool upToDate = false;
    // The first call also takes in the queued changes; each call rebuilds one tile.
    for (int i = 0; i <= maxTiles && !upToDate; ++i) {
        _impl->cache->update(0.0f, _impl->mesh.get(), &upToDate);
    }
    // Stays set when the loop ran out of turns, so the next call carries on with the remaining
    // tiles.
    _pending = !upToDate;
    return true;
}

std::uint32_t TiledNavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float found[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    // Detour also reports success when the box holds no polygon, leaving the reference at 0, so
    // both are checked. `nearest` is left untouched on a miss.
    if (dtStatusFailed(_impl->query->findNearestPoly(center, extents, &_impl->filter, &ref, found)) || ref == 0) {
        return 0;
    }
    nearest = Vec3(found[0], found[1], found[2]);
    return ref;
}

// The returned reference lives only as long as this object; a crowd or query set up on it has to
// be destroyed first.
dtNavMesh& TiledNavMesh::Mesh() const {
    return *_impl->mesh;
}
dtNavMeshQuery& TiledNavMesh::Query() const {
    return *_impl->query;
}
const dtQueryFilter& TiledNavMesh::Filter() const {
    return _impl->filter;
}

int TiledNavMesh::PolygonCount() const {
    // Bound as const because only the const overload of getTile is public. Unused slots have no
    // header and are skipped, and the total changes as boxes are cut out and put back.
    const dtNavMesh& mesh = *_impl->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

} // namespace holdout

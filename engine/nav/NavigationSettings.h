#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace holdout {

// How the walkable area is voxelised and who walks on it. One agent size for the whole mesh: the mesh is
// shrunk by agentRadius, so every walker fits every corridor; a NavAgent's own radius only spaces it
// from its neighbours.
struct NavigationSettings {
    // Where the game keeps them, relative to the content folder.
    static constexpr std::string_view File = "settings/navigation.json";

    float cellSize = 0.2f;   // horizontal voxel size, world units
    float cellHeight = 0.1f; // vertical voxel size
    int tileSize = 48;       // cells along one side of a tile
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;  // the tallest step a walker takes
    float agentMaxSlope = 45.0f; // degrees
    int maxAgents = 512;
    int maxObstacles = 256; // carving obstacles switched on at one time
    // How far a point (a destination, a warp) may lie from the mesh and still be moved onto it:
    // horizontally, and up or down.
    float snapDistance = 8.0f;
    float snapHeight = 4.0f;
    // How the crowd steers. Neighbours (other walkers and walls) are looked for within this many of a
    // walker's radii, never less than the minimum; farther ones only cost time.
    float crowdNeighbourRadii = 6.0f;
    float crowdNeighbourRangeMin = 1.5f;
    // How far ahead along its path a walker looks for a straighter way, likewise.
    float crowdPathOptimizationRadii = 15.0f;
    float crowdPathOptimizationRangeMin = 3.0f;
    // How hard touching walkers push apart.
    float crowdSeparationWeight = 2.0f;
    // Looking for shortcuts is a ray cast each; one walker in this many looks in each update.
    int crowdShortcutStagger = 4;
    // The largest walker the crowd plans for: its neighbour grid has cells three of these wide.
    float crowdMaxAgentRadius = 1.0f;
    // The velocity search of each avoidance quality (Low, Medium, High): directions per ring, rings, and
    // refinements round the best sample. More samples steer more smoothly and cost in proportion.
    int crowdAvoidanceLowDivisions = 5;
    int crowdAvoidanceLowRings = 2;
    int crowdAvoidanceLowDepth = 1;
    int crowdAvoidanceMediumDivisions = 5;
    int crowdAvoidanceMediumRings = 2;
    int crowdAvoidanceMediumDepth = 2;
    int crowdAvoidanceHighDivisions = 7;
    int crowdAvoidanceHighRings = 2;
    int crowdAvoidanceHighDepth = 3;
    // How much the search favours the velocity a walker wants over the one it has (0..1).
    float crowdAvoidanceVelocityBias = 0.5f;

    // Fields left out keep their defaults. Problems go to `errors`, each naming the file and the field,
    // and the default stands in for a bad value so the caller can still run after reporting them.
    static NavigationSettings Load(const std::filesystem::path& path, std::vector<ContentError>& errors);
    // `shownFile` is how errors name the file ("content/settings/navigation.json").
    static NavigationSettings Parse(const std::string& shownFile, const std::string& text,
                                    std::vector<ContentError>& errors);
};

} // namespace holdout

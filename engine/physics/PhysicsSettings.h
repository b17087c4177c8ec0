#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Math.h"

namespace holdout {

// Collision layers are the GameObject's layer number; a layer mask has bit n set for layer n.
inline constexpr int PhysicsLayerCount = 32;
inline constexpr int AllLayers = -1;

constexpr int LayerBit(int layer) {
    return layer >= 0 && layer < PhysicsLayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}

// The world's tuning, read from content/settings/physics.json:
//
//     {
//       "gravity": [0, -9.81, 0],
//       "layers": {"Default": 0, "Enemy": 9, "Pickup": 10},
//       "ignoreCollisions": [["Enemy", "Pickup"], [10, 10]],
//       "queryCellSize": 4,
//       "queryGridCells": 64,
//       "solverIterations": 6
//     }
//
// Every key is optional. Layers are named so the matrix reads well; a pair may name a layer or give its
// number. Pairs not listed collide, as in any editor's default matrix.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::string, PhysicsLayerCount> layerNames{};
    // Bit b of collisionMasks[a]: layers a and b collide. Kept symmetric by SetLayersCollide.
    std::array<std::uint32_t, PhysicsLayerCount> collisionMasks = AllCollide();
    // The area query's grid over x and z: square cells of this size, this many per side, centred on the
    // origin. Colliders beyond the edge fall into the border cells, which stays correct, only slower.
    float queryCellSize = 4.0f;
    int queryGridCells = 64;
    // Passes of the contact solver per step: more settle stacks and piles more firmly, each costs the same
    // again for every touching pair.
    int solverIterations = 6;

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // -1 when no layer has that name.
    int LayerNamed(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    int MaskOf(std::initializer_list<std::string_view> names) const;

    // Reads and checks the settings; errors name the file and the key. Anything wrong keeps its default.
    static PhysicsSettings Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors);
    // A missing file is not an error: the defaults hold.
    static PhysicsSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
    static constexpr const char* File = "settings/physics.json";

private:
    static std::array<std::uint32_t, PhysicsLayerCount> AllCollide() {
        std::array<std::uint32_t, PhysicsLayerCount> masks{};
        masks.fill(0xFFFFFFFFu);
        return masks;
    }
};

} // namespace holdout

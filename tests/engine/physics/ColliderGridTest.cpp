#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/ColliderGrid.h"

namespace holdout {
namespace {

struct Placed {
    Vec3 lo;
    Vec3 hi;
    int tag;
};

std::vector<std::pair<int, int>> Queried(ColliderGrid& grid, float minX, float minZ, float maxX, float maxZ,
                                         float minY) {
    std::vector<std::pair<int, int>> found;
    grid.Query(minX, minZ, maxX, maxZ, minY, [&](int slot, int tag) { found.emplace_back(slot, tag); });
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::pair<int, int>> Expected(const std::map<int, Placed>& model, float minX, float minZ, float maxX,
                                          float maxZ, float minY) {
    std::vector<std::pair<int, int>> found;
    for (const auto& [slot, p] : model) {
        if (p.hi.y >= minY && p.lo.x <= maxX && p.hi.x >= minX && p.lo.z <= maxZ && p.hi.z >= minZ) {
            found.emplace_back(slot, p.tag);
        }
    }
    return found;
}

// A crowd of walker-sized colliders packed into a few cells, stepping across cell borders, leaving and
// coming back, with a few large ones among them: every listing must still be found once, with its latest
// box and tag, whatever was moved into whose place in a cell.
TEST(ColliderGridTest, ACrowdMovingAcrossCellBordersIsFoundExactlyWhereItIs) {
    constexpr float CellSize = 4.0f;
    ColliderGrid grid(CellSize, 16);
    std::map<int, Placed> model;
    std::mt19937 rng(7);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const auto place = [&](int slot, const Vec3& center, const Vec3& half, int tag) {
        const Placed p{center - half, center + half, tag};
        grid.Set(slot, Bounds{center, half}, tag);
        model[slot] = p;
    };
    constexpr int Slots = 120;
    std::vector<Vec3> centers(Slots);
    std::vector<Vec3> halves(Slots);
    for (int slot = 0; slot < Slots; ++slot) {
        // Most straddle the borders around the origin's cells; one in ten covers many cells; one is wider
        // than the grid keeps in its cells.
        const float size = slot == 0 ? 40.0f : (slot % 10 == 0 ? uniform(3.0f, 6.0f) : 0.4f);
        centers[static_cast<size_t>(slot)] = Vec3(uniform(-6.0f, 6.0f), uniform(0.0f, 2.0f), uniform(-6.0f, 6.0f));
        halves[static_cast<size_t>(slot)] = Vec3(size, 0.9f, size);
        place(slot, centers[static_cast<size_t>(slot)], halves[static_cast<size_t>(slot)], slot % 3);
    }
    for (int round = 0; round < 400; ++round) {
        for (int k = 0; k < 20; ++k) {
            const int slot = static_cast<int>(rng() % Slots);
            Vec3& center = centers[static_cast<size_t>(slot)];
            switch (rng() % 6) {
            case 0:
                grid.Remove(slot);
                model.erase(slot);
                break;
            case 1: {
                // Retagging a slot that is not in the grid does nothing.
                const int tag = static_cast<int>(rng() % 4);
                grid.SetTag(slot, tag);
                if (const auto it = model.find(slot); it != model.end()) {
                    it->second.tag = tag;
                }
                break;
            }
            default:
                center += Vec3(uniform(-0.6f, 0.6f), 0.0f, uniform(-0.6f, 0.6f));
                center = glm::clamp(center, Vec3(-9.0f), Vec3(9.0f));
                place(slot, center, halves[static_cast<size_t>(slot)], static_cast<int>(rng() % 4));
                break;
            }
        }
        const float x = uniform(-8.0f, 8.0f);
        const float z = uniform(-8.0f, 8.0f);
        const float reach = uniform(0.1f, 5.0f);
        const float minY = uniform(-1.0f, 3.0f);
        ASSERT_EQ(Queried(grid, x - reach, z - reach, x + reach, z + reach, minY),
                  Expected(model, x - reach, z - reach, x + reach, z + reach, minY))
            << "round " << round;
    }
}

} // namespace
} // namespace holdout

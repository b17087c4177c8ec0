#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"

namespace holdout {

// The area query's index: a uniform grid of square cells over x and z, each listing the colliders whose
// world box overlaps it. Height plays no part, since the query's column has no top. Entries are kept by
// slot number and moved only when the cells they cover change, so a body crawling inside a cell costs
// one comparison per tick. Colliders wider than many cells (the ground) sit in a separate list every
// query looks at, so they neither flood the cells nor get missed.
class ColliderGrid {
public:
    ColliderGrid(float cellSize, int cellsPerSide);

    void Set(int slot, const Bounds& bounds);
    void Remove(int slot);
    void Clear();
    bool Contains(int slot) const;

    // Calls visit(slot) once for each slot listed in a cell that meets [minX, maxX] x [minZ, maxZ]. The
    // caller does the exact test; order is unspecified.
    template <typename Visit> void Query(float minX, float minZ, float maxX, float maxZ, Visit&& visit) {
        if (++_stamp == 0) {
            std::fill(_stamps.begin(), _stamps.end(), 0u);
            _stamp = 1;
        }
        for (int slot : _wide) {
            visit(slot);
        }
        const int x0 = Cell(minX);
        const int x1 = Cell(maxX);
        const int z0 = Cell(minZ);
        const int z1 = Cell(maxZ);
        const bool single = x0 == x1 && z0 == z1;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                for (int slot : _cells[static_cast<size_t>(z * _side + x)]) {
                    // A collider over several cells is met once per cell; one cell needs no check.
                    if (single || _stamps[static_cast<size_t>(slot)] != _stamp) {
                        _stamps[static_cast<size_t>(slot)] = _stamp;
                        visit(slot);
                    }
                }
            }
        }
    }

    // Cells a collider may cover before it goes to the list every query reads.
    static constexpr int WideCells = 64;

private:
    struct Entry {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool present = false;
        bool wide = false;
    };

    int Cell(float coordinate) const;
    void Unlink(int slot, const Entry& entry);
    void Link(int slot, const Entry& entry);

    float _cellSize;
    float _inverseCell;
    int _side;
    float _origin;
    std::vector<std::vector<int>> _cells;
    std::vector<int> _wide;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _stamps;
    std::uint32_t _stamp = 0;
};

} // namespace holdout

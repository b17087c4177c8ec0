#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"

namespace holdout {

// The area query's index: a uniform grid of square cells over x and z, each listing the colliders whose
// world box overlaps it. The query's column has no top, so a cell holds colliders of any height. Each
// listing carries the collider's box and a tag (its layer), so a query turns most colliders away without
// leaving the cell's own memory. Listings move only when the cells a collider covers change; otherwise a
// moving collider just rewrites its box in place. Colliders wider than many cells (the ground) sit in a
// separate list every query reads, so they neither flood the cells nor get missed.
class ColliderGrid {
public:
    ColliderGrid(float cellSize, int cellsPerSide);

    void Set(int slot, const Bounds& bounds, int tag);
    void SetTag(int slot, int tag);
    void Remove(int slot);
    void Clear();
    bool Contains(int slot) const;

    // Calls visit(slot, tag) once for each collider whose box reaches up to `minY` and overlaps
    // [minX, maxX] x [minZ, maxZ]; order is unspecified. The caller does the exact test.
    template <typename Visit> void Query(float minX, float minZ, float maxX, float maxZ, float minY, Visit&& visit);

    // Cells a collider may cover before it goes to the list every query reads.
    static constexpr int WideCells = 64;

private:
    struct Listing {
        float loX, loZ, hiX, hiZ, hiY;
        int tag;
        int slot;
    };
    // A collider over this many cells or fewer (a walker: one to four) knows where its listing sits in
    // each, so moving it rewrites the listings in place instead of searching crowded cells for them.
    static constexpr int IndexedCells = 4;
    struct Entry {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool present = false;
        bool wide = false;
        std::array<int, IndexedCells> at{}; // by cell, z-major as the cells are walked; when Indexed()
        int CellCount() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
        bool Indexed() const { return !wide && CellCount() <= IndexedCells; }
        int Ordinal(int x, int z) const { return (z - z0) * (x1 - x0 + 1) + (x - x0); }
    };

    int Cell(float coordinate) const {
        const float index = std::floor((coordinate - _origin) * _inverseCell);
        // NaN and far-away coordinates land in the border cells.
        if (!(index > 0.0f)) {
            return 0;
        }
        return index >= static_cast<float>(_side - 1) ? _side - 1 : static_cast<int>(index);
    }
    // Cells are stored row by row; x and z come from Cell, so neither is negative.
    std::size_t CellIndex(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(_side) + static_cast<std::size_t>(x);
    }
    template <typename F> void ForEachListing(int slot, const Entry& entry, F&& f);
    void Unlink(int slot, const Entry& entry);
    void Link(const Listing& listing, Entry& entry);

    float _cellSize;
    float _inverseCell;
    int _side;
    float _origin;
    std::vector<std::vector<Listing>> _cells;
    std::vector<Listing> _wide;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _stamps;
    std::uint32_t _stamp = 0;
};

template <typename Visit>
void ColliderGrid::Query(float minX, float minZ, float maxX, float maxZ, float minY, Visit&& visit) {
    const auto meets = [&](const Listing& l) {
        return l.hiY >= minY && l.loX <= maxX && l.hiX >= minX && l.loZ <= maxZ && l.hiZ >= minZ;
    };
    for (const Listing& l : _wide) {
        if (meets(l)) {
            visit(l.slot, l.tag);
        }
    }
    const int x0 = Cell(minX);
    const int x1 = Cell(maxX);
    const int z0 = Cell(minZ);
    const int z1 = Cell(maxZ);
    if (x0 == x1 && z0 == z1) {
        // One cell lists a collider once.
        for (const Listing& l : _cells[CellIndex(x0, z0)]) {
            if (meets(l)) {
                visit(l.slot, l.tag);
            }
        }
        return;
    }
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            for (const Listing& l : _cells[CellIndex(x, z)]) {
                // A collider over several cells is met once per cell.
                if (meets(l) && _stamps[static_cast<size_t>(l.slot)] != _stamp) {
                    _stamps[static_cast<size_t>(l.slot)] = _stamp;
                    visit(l.slot, l.tag);
                }
            }
        }
    }
}

} // namespace holdout

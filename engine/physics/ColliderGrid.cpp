#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

namespace holdout {
namespace {

void EraseOne(std::vector<int>& list, int slot) {
    const auto it = std::find(list.begin(), list.end(), slot);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

} // namespace

ColliderGrid::ColliderGrid(float cellSize, int cellsPerSide)
    : _cellSize(std::max(cellSize, 1e-3f)), _inverseCell(1.0f / _cellSize), _side(std::max(cellsPerSide, 1)),
      _origin(-0.5f * static_cast<float>(_side) * _cellSize),
      _cells(static_cast<size_t>(_side) * static_cast<size_t>(_side)) {}

int ColliderGrid::Cell(float coordinate) const {
    const float index = std::floor((coordinate - _origin) * _inverseCell);
    // NaN and far-away coordinates land in the border cells.
    if (!(index > 0.0f)) {
        return 0;
    }
    return index >= static_cast<float>(_side - 1) ? _side - 1 : static_cast<int>(index);
}

bool ColliderGrid::Contains(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < _entries.size() && _entries[static_cast<size_t>(slot)].present;
}

void ColliderGrid::Set(int slot, const Bounds& bounds) {
    if (slot < 0) {
        return;
    }
    if (static_cast<size_t>(slot) >= _entries.size()) {
        _entries.resize(static_cast<size_t>(slot) + 1);
        _stamps.resize(static_cast<size_t>(slot) + 1, 0u);
    }
    const Vec3 lo = bounds.Min();
    const Vec3 hi = bounds.Max();
    Entry next;
    next.present = true;
    next.x0 = Cell(lo.x);
    next.x1 = Cell(hi.x);
    next.z0 = Cell(lo.z);
    next.z1 = Cell(hi.z);
    next.wide = (next.x1 - next.x0 + 1) * (next.z1 - next.z0 + 1) > WideCells;
    Entry& current = _entries[static_cast<size_t>(slot)];
    if (current.present && current.wide == next.wide &&
        (next.wide || (current.x0 == next.x0 && current.x1 == next.x1 && current.z0 == next.z0 &&
                       current.z1 == next.z1))) {
        return;
    }
    if (current.present) {
        Unlink(slot, current);
    }
    current = next;
    Link(slot, current);
}

void ColliderGrid::Remove(int slot) {
    if (!Contains(slot)) {
        return;
    }
    Entry& entry = _entries[static_cast<size_t>(slot)];
    Unlink(slot, entry);
    entry = Entry{};
}

void ColliderGrid::Clear() {
    for (auto& cell : _cells) {
        cell.clear();
    }
    _wide.clear();
    _entries.clear();
    _stamps.clear();
    _stamp = 0;
}

void ColliderGrid::Link(int slot, const Entry& entry) {
    if (entry.wide) {
        _wide.push_back(slot);
        return;
    }
    for (int z = entry.z0; z <= entry.z1; ++z) {
        for (int x = entry.x0; x <= entry.x1; ++x) {
            _cells[static_cast<size_t>(z * _side + x)].push_back(slot);
        }
    }
}

void ColliderGrid::Unlink(int slot, const Entry& entry) {
    if (entry.wide) {
        EraseOne(_wide, slot);
        return;
    }
    for (int z = entry.z0; z <= entry.z1; ++z) {
        for (int x = entry.x0; x <= entry.x1; ++x) {
            EraseOne(_cells[static_cast<size_t>(z * _side + x)], slot);
        }
    }
}

} // namespace holdout

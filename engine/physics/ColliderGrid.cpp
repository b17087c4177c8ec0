/*
 * Keeps the grid's cell lists and the per-slot entries in agreement as colliders come, move and
 * go. Set works out the cells a box covers and either rewrites the existing listings or unlinks
 * the old ones and links new ones. Small entries remember their index in each cell, so every
 * removal that shifts a listing must also correct the entry of the collider that shifted.
 */
#include "engine/physics/ColliderGrid.h"

namespace holdout {
namespace {

// Linear search; -1 when the slot is not listed, which EraseAt takes as nothing to erase.
template <typename T> int FindSlot(const std::vector<T>& list, int slot) {
    const auto it = std::find_if(list.begin(), list.end(), [slot](const T& l) { return l.slot == slot; });
    return it != list.end() ? static_cast<int>(it - list.begin()) : -1;
}

// The last listing fills the gap; returns the slot of the one that moved there, or -1.
template <typename T> int EraseAt(std::vector<T>& list, int index) {
    if (index < 0) {
        return -1;
    }
    // Erasing index 0 of slots [4, 7, 9] leaves [9, 7] and returns 9; erasing the last one moves
    // nothing and returns -1.
    list[static_cast<size_t>(index)] = list.back();
    list.pop_back();
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].slot : -1;
}

} // namespace

// The grid is centred on zero: 10 cells of size 4 start at -20 and end at 20. The initializers
// rely on the members' declaration order, since each reads earlier ones.
ColliderGrid::ColliderGrid(float cellSize, int cellsPerSide)
    : _cellSize(std::max(cellSize, 1e-3f)), _inverseCell(1.0f / _cellSize), _side(std::max(cellsPerSide, 1)),
      _origin(-0.5f * static_cast<float>(_side) * _cellSize),
      _cells(static_cast<size_t>(_side) * static_cast<size_t>(_side)) {}

bool ColliderGrid::Contains(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < _entries.size() && _entries[static_cast<size_t>(slot)].present;
}

// `f` may rewrite a listing but must not add or remove any, as stored indices and the loops depend
// on the lists staying put.
template <typename F> void ColliderGrid::ForEachListing(int slot, const Entry& entry, F&& f) {
    const auto visit = [&](std::vector<Listing>& list) {
        for (Listing& l : list) {
            if (l.slot == slot) {
                f(l);
                return;
            }
        }
    };
    if (entry.wide) {
        visit(_wide);
        return;
    }
    if (entry.Indexed()) {
        for (int z = entry.z0; z <= entry.z1; ++z) {
            for (int x = entry.x0; x <= entry.x1; ++x) {
                auto& cell = _cells[CellIndex(x, z)];
                f(cell[static_cast<size_t>(entry.at[static_cast<size_t>(entry.Ordinal(x, z))])]);
            }
        }
        return;
    }
    for (int z = entry.z0; z <= entry.z1; ++z) {
        for (int x = entry.x0; x <= entry.x1; ++x) {
            visit(_cells[CellIndex(x, z)]);
        }
    }
}

void ColliderGrid::Set(int slot, const Bounds& bounds, int tag) {
    if (slot < 0) {
        return;
    }
    // Query looks up stamps by slot, so both arrays grow together.
    if (static_cast<size_t>(slot) >= _entries.size()) {
        _entries.resize(static_cast<size_t>(slot) + 1);
        _stamps.resize(static_cast<size_t>(slot) + 1, 0u);
    }
    const Vec3 lo = bounds.Min();
    const Vec3 hi = bounds.Max();
    const Listing listing{lo.x, lo.z, hi.x, hi.z, hi.y, tag, slot};
    Entry next;
    next.present = true;
    next.x0 = Cell(lo.x);
    next.x1 = Cell(hi.x);
    next.z0 = Cell(lo.z);
    next.z1 = Cell(hi.z);
    // A range of 8 by 8 cells is 64 and stays in the cells; 9 by 8 is 72 and goes to the wide
    // list.
    next.wide = (next.x1 - next.x0 + 1) * (next.z1 - next.z0 + 1) > WideCells;
    Entry& current = _entries[static_cast<size_t>(slot)];
    if (current.present && current.wide == next.wide &&
        (next.wide ||
         (current.x0 == next.x0 && current.x1 == next.x1 && current.z0 == next.z0 && current.z1 == next.z1))) {
        // No listing changes place here, so the indices in `current.at` stay valid; `next`, whose
        // indices were never filled, is dropped.
        ForEachListing(slot, current, [&](Listing& l) { l = listing; });
        return;
    }
    // Must run before `current` is overwritten: the old range and indices are what locate the old
    // listings.
    if (current.present) {
        Unlink(slot, current);
    }
    current = next;
    Link(listing, current);
}

void ColliderGrid::SetTag(int slot, int tag) {
    if (Contains(slot)) {
        ForEachListing(slot, _entries[static_cast<size_t>(slot)], [tag](Listing& l) { l.tag = tag; });
    }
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
    // Slots added later start with stamp 0, and Query raises the counter before comparing, so none
    // looks already visited.
    _stamp = 0;
}

void ColliderGrid::Link(const Listing& listing, Entry& entry) {
    if (entry.wide) {
        _wide.push_back(listing);
        return;
    }
    const bool indexed = entry.Indexed();
    for (int z = entry.z0; z <= entry.z1; ++z) {
        for (int x = entry.x0; x <= entry.x1; ++x) {
            auto& cell = _cells[CellIndex(x, z)];
            cell.push_back(listing);
            if (indexed) {
                // The listing was just appended, so its index is the cell's size minus one.
                entry.at[static_cast<size_t>(entry.Ordinal(x, z))] = static_cast<int>(cell.size()) - 1;
            }
        }
    }
}

void ColliderGrid::Unlink(int slot, const Entry& entry) {
    if (entry.wide) {
        EraseAt(_wide, FindSlot(_wide, slot));
        return;
    }
    const bool indexed = entry.Indexed();
    for (int z = entry.z0; z <= entry.z1; ++z) {
        for (int x = entry.x0; x <= entry.x1; ++x) {
            auto& cell = _cells[CellIndex(x, z)];
            const int index = indexed ? entry.at[static_cast<size_t>(entry.Ordinal(x, z))] : FindSlot(cell, slot);
            const int moved = EraseAt(cell, index);
            // The last listing now sits at `index`. Its owner covers this cell too, so the ordinal
            // is within its range; an owner that isn't indexed is found by searching and needs no
            // update.
            if (moved >= 0) {
                Entry& other = _entries[static_cast<size_t>(moved)];
                if (other.Indexed()) {
                    other.at[static_cast<size_t>(other.Ordinal(x, z))] = index;
                }
            }
        }
    }
}

} // namespace holdout

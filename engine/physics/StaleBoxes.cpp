/*
 * Collects hand-moved objects once each, using user index 3 as the mark, until Refresh empties the
 * list.
 */
#include "engine/physics/StaleBoxes.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace holdout {
namespace {

// Kept in getUserIndex3 while an object is listed, so it is listed once.
constexpr int Listed = 1;

} // namespace

void StaleBoxes::Add(btCollisionObject& object) {
    if (object.getUserIndex3() != Listed) {
        object.setUserIndex3(Listed);
        _objects.push_back(&object);
    }
}

void StaleBoxes::Remove(btCollisionObject& object) {
    if (object.getUserIndex3() == Listed) {
        object.setUserIndex3(0);
        _objects.erase(std::remove(_objects.begin(), _objects.end(), &object), _objects.end());
    }
}

void StaleBoxes::Refresh(btCollisionWorld& world, bool awakeToo) {
    for (btCollisionObject* object : _objects) {
        // Cleared even for awake objects that are skipped; a mark left behind would make Add
        // ignore the object after the list is emptied.
        object->setUserIndex3(0);
        if (awakeToo || !object->isActive()) {
            world.updateSingleAabb(object);
        }
    }
    _objects.clear();
}

} // namespace holdout

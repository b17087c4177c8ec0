#pragma once

#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace holdout {

// Objects moved by hand whose broadphase boxes are not yet redone. A step redoes the boxes of awake
// objects itself, so moving a body touches the broadphase tree once per step at most; only sleeping
// objects, or a query made between the moves and the step, need it done here.
class StaleBoxes {
public:
    void Add(btCollisionObject& object);
    // Before the object leaves the world.
    void Remove(btCollisionObject& object);
    // Redoes the boxes of the sleeping ones, or of all when `awakeToo`, and empties the list.
    void Refresh(btCollisionWorld& world, bool awakeToo);

private:
    std::vector<btCollisionObject*> _objects;
};

} // namespace holdout

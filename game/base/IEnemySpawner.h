#pragma once

namespace holdout {

class Enemy;

// Where a zombie goes back to when it is parked: the spawn point that made it keeps a list of parked
// zombies to hand out again.
class IEnemySpawner {
public:
    virtual ~IEnemySpawner() = default;

    virtual void AddInList(Enemy& enemy) = 0;
};

} // namespace holdout

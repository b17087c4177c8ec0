#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Math.h"
#include "game/base/StageDataConfig.h"

namespace holdout {

class Jeton;
class Resource;
class RigidBody;
class Transform;

// What the subsystems ask of the stage's game controller (the catalogue and shared counters on the
// system object): enemies keep the counters and take their drops from it, allies read where the stage's
// defenders gather, the end screens read the win flag and the stage descriptions.
class IGameController {
public:
    // A stage scene's build index minus this is its stage number in preference keys: build index 0 is
    // the start-up scene and 1 the main menu.
    static constexpr int FirstStageBuildIndex = 2;

    virtual ~IGameController() = default;

    virtual bool IsOnPause() const = 0;
    virtual bool IsWin() const = 0;
    virtual int EnemiesCount() const = 0;
    virtual void SetEnemiesCount(int count) = 0;
    virtual int EnemiesKilled() const = 0;
    virtual void SetEnemiesKilled(int count) = 0;
    // The target point of the stage entry being played (the house the defenders gather round); null
    // when the entry has none.
    virtual const Transform* ReturnCurrentTargetPos() const = 0;
    virtual const std::vector<AssetRef<StageDataConfig>>& ReturnStagesConfigs() const = 0;
    // Pickups from their pools; see GameController.
    virtual Resource* ReturnResource() = 0;
    virtual Jeton* ReturnJeton() = 0;
    virtual RigidBody* ReturnAdditionalHealth(Vec3 pos) = 0;
};

} // namespace holdout

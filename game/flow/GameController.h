#pragma once

#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/base/AIPrefabByType.h"
#include "game/base/AIType.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/IGameController.h"
#include "game/base/StageDataConfig.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/flow/StageInfo.h"

namespace holdout {

class GameObject;
class Jeton;
class PooledPickup;
class Resource;
class RigidBody;
class WaitSystem;
struct CreateSoldiers;
struct HandleUpgrades;
struct Pause;
struct SecondChance;

// The stage scene's catalogue and shared counters, on the system object: the list of stage entries
// the wave director plays, the counters enemies keep (alive, killed), the win / revive / pause flags,
// the attempt counter of the stage, the ally templates by kind, and the factories of dropped pickups.
// It also connects the attribution SDK at start and whenever the app comes back from the background.
class GameController : public InjectedMono, public IGameController {
    HOLDOUT_INJECTED(GameController, InjectedMono)

public:
    using IGameController::FirstStageBuildIndex;
    // The design fixes these: 60 frames a second, the soldier bonuses re-sent 0.5 s after new allies are
    // created, and a health pickup made 3 units above where it drops.
    static constexpr int TargetFrameRate = 60;
    static constexpr float SoldierParametersDelay = 0.5f;
    static constexpr float AdditionalHealthHeight = 3.0f;

    static void DescribeInjection(InjectionTable<GameController>& t);
    static void Describe(TypeBuilder<GameController>& t);

    bool IsOnPause() const override { return _isOnPause; }
    int EnemiesCount() const override { return _enemiesCount; }
    void SetEnemiesCount(int count) override { _enemiesCount = count; }
    int EnemiesKilled() const override { return _enemiesKilled; }
    void SetEnemiesKilled(int count) override { _enemiesKilled = count; }
    // Index of the catalogue entry being played; only the quest script advances it.
    int StageID() const { return _stageID; }
    void SetStageID(int id) { _stageID = id; }
    bool IsWin() const override { return _isWin; }
    // 1 once the player took the revive.
    int Revived() const { return _revived; }

    // How many times this stage scene was started, kept under "level{0}_attempt".
    int CurrentLevelAttempt() const;
    void SetCurrentLevelAttempt(int attempts);
    // This scene's stage number: its build index minus 2.
    int StageNumber() const;

    // Entry StageID of the catalogue; an empty record once StageID is past the end.
    StageInfo ReturnCurrentStageInfo() const;
    const Transform* ReturnCurrentTargetPos() const override;
    const std::vector<StageInfo>& ReturnStages() const { return _stagesInfo; }
    const std::vector<AssetRef<StageDataConfig>>& ReturnStagesConfigs() const override { return _stageDataConfigs; }
    // Every upgrade taken in this stage, in order.
    const std::vector<AssetRef<ChoiceConfig>>& ReturnUpgrades() const { return _choiceConfigs; }
    // The template of the first ally entry of that kind; empty when there is none.
    TemplateRef ReturnAIByType(AIType type) const;

    // A pickup from the pool of its template, or a new one when the pool is dry. It comes back
    // switched off: the caller places it and switches it on (EnableResource). Null when the stage has no
    // such template, or its template makes no pickup of that kind.
    Resource* ReturnResource() override;
    Jeton* ReturnJeton() override;
    // A health pickup 3 units above `pos`; its physics body, or null when the stage has no health
    // template (or the template has no body).
    RigidBody* ReturnAdditionalHealth(Vec3 pos) override;

    // `lastLevelWave` plus the waves of every stage from `lastLevel` - 2 down to 0.
    int ReturnLastPlayedWave(int lastLevel, int lastLevelWave) const;

    // Creates `count` allies of the kind in a row along x from the position, and re-sends the soldier
    // bonuses to them half a second later.
    void OnCreateSoldiers(CreateSoldiers signal);

    void OnApplicationPause(bool paused) override;

protected:
    void OnSyncStart() override;

private:
    void OnPause(Pause signal);
    void OnHandleUpgrades(HandleUpgrades signal);
    void OnFinish(records::FinishLevelHandler::FinishSignal signal);
    void OnSecondChance(SecondChance signal);
    PooledPickup* TakePickup(const TemplateRef& pickup, std::string_view what);
    template <typename P> P* TakePickupOf(const TemplateRef& pickup, std::string_view what);
    void ConnectAttribution();
    void SendSoldiersParameters();

    Ref<WaitSystem> _waitSystem;

    TemplateRef _resourcePrefab;
    TemplateRef _jetonPrefab;
    TemplateRef _additionalHealthPrefab;
    std::vector<StageInfo> _stagesInfo;
    std::vector<AIPrefabByType> _aiPrefabs;
    std::vector<AssetRef<StageDataConfig>> _stageDataConfigs;
    std::vector<AssetRef<ChoiceConfig>> _choiceConfigs;

    bool _isOnPause = false;
    int _enemiesCount = 0;
    int _enemiesKilled = 0;
    int _stageID = 0;
    bool _isWin = false;
    int _revived = 0;
};

} // namespace holdout

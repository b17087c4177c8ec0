/*
 * Keeps a stage's shared state and hands out its templates and pickups. Start-up sets the frame
 * rate, counts one more attempt and connects attribution; after that, signals drive the flags, the
 * list of upgrades and the creation of allies. Resource and jeton pickups come from pools held per
 * engine, while health pickups and allies are instantiated anew. Attempts and wave counts live in
 * the preferences under keys numbered by stage, so they outlast this object.
 */
#include "game/flow/GameController.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AttributionSdkStandIn.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/prefs/IPreferenceStore.h"
#include "framework/pools/PoolWithSO.h"
#include "framework/utils/EngineSystems.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/economy/Jeton.h"
#include "game/economy/PooledPickup.h"
#include "game/economy/Resource.h"

namespace holdout {

void GameController::DescribeInjection(InjectionTable<GameController>& t) {
    t.In(&GameController::_waitSystem)
        .Sub(&GameController::OnPause)
        .Sub(&GameController::OnCreateSoldiers)
        .Sub(&GameController::OnHandleUpgrades)
        .Sub(&GameController::OnFinish)
        .Sub(&GameController::OnSecondChance);
}

void GameController::Describe(TypeBuilder<GameController>& t) {
    t.Field("_resourcePrefab", &GameController::_resourcePrefab);
    t.Field("_jetonPrefab", &GameController::_jetonPrefab);
    t.Field("_additionalHealthPrefab", &GameController::_additionalHealthPrefab);
    t.Field("_stagesInfo", &GameController::_stagesInfo);
    t.Field("_aiPrefabs", &GameController::_aiPrefabs);
    t.Field("_stageDataConfigs", &GameController::_stageDataConfigs);
}

void GameController::OnSyncStart() {
    // Headless runs step at their own fixed rate; the display keeps the value for a window to pace by.
    GetOrAddSystem<DisplaySettings>(GetEngine()).SetTargetFrameRate(TargetFrameRate);
    // So the first play of a stage reports attempt 1.
    SetCurrentLevelAttempt(CurrentLevelAttempt() + 1);
    ConnectAttribution();
}

// Acts only on the return to the foreground; the first connection is made by OnSyncStart.
void GameController::OnApplicationPause(bool paused) {
    if (!paused) {
        ConnectAttribution();
    }
}

// Does nothing when the engine has no attribution system, so callers need not check for one.
void GameController::ConnectAttribution() {
    if (auto* attribution = GetEngine().GetSystem<AttributionSdkStandIn>()) {
        attribution->Connect();
    }
}

// Gives a zero-based number: with the first stage at build index 2, a scene at index 5 is stage 3.
int GameController::StageNumber() const {
    return GetScene().BuildIndex() - FirstStageBuildIndex;
}

int GameController::CurrentLevelAttempt() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::LevelAttempt, StageNumber());
}

// The key and stage number must match those CurrentLevelAttempt reads. If only one side changed,
// each start would read a value that is never written here.
void GameController::SetCurrentLevelAttempt(int attempts) {
    GetEngine().GetPreferences().SetInt(PrefsKeys::Format(PrefsKeys::LevelAttempt, StageNumber()), attempts);
}

// Returns a copy, so changing the result leaves the catalogue as it was. With three entries, IDs 0
// to 2 are valid and 3 gives the empty record.
StageInfo GameController::ReturnCurrentStageInfo() const {
    if (_stageID < 0 || static_cast<std::size_t>(_stageID) >= _stagesInfo.size()) {
        return {};
    }
    return _stagesInfo[static_cast<std::size_t>(_stageID)];
}

// The record is a temporary copy, but the pointer leads to the Transform it refers to, not into
// the copy. It is null when the ID is out of range, so callers must check it.
const Transform* GameController::ReturnCurrentTargetPos() const {
    return ReturnCurrentStageInfo().TargetPos.Get();
}

// The first matching entry wins, so a later entry of the same kind is never reached.
TemplateRef GameController::ReturnAIByType(AIType type) const {
    for (const AIPrefabByType& entry : _aiPrefabs) {
        if (entry.type == type) {
            return entry.prefab;
        }
    }
    return {};
}

Resource* GameController::ReturnResource() {
    return TakePickupOf<Resource>(_resourcePrefab, "_resourcePrefab");
}

Jeton* GameController::ReturnJeton() {
    return TakePickupOf<Jeton>(_jetonPrefab, "_jetonPrefab");
}

template <typename P> P* GameController::TakePickupOf(const TemplateRef& pickup, std::string_view what) {
    PooledPickup* taken = TakePickup(pickup, what);
    if (taken == nullptr) {
        return nullptr;
    }
    P* kind = taken->GetGameObject().GetComponent<P>();
    if (kind == nullptr) {
        Log::Error("GameController on '{}': the template of {} makes no pickup of its kind; no pickup dropped",
                   GetGameObject().Name(), what);
        // The pickup has already left the pool, so it is given back before null is returned;
        // otherwise later drops could not use it.
        taken->ReturnToPool();
    }
    return kind;
}

PooledPickup* GameController::TakePickup(const TemplateRef& pickup, std::string_view what) {
    if (!pickup) {
        Log::Error("GameController on '{}' has no {}; no pickup dropped", GetGameObject().Name(), what);
        return nullptr;
    }
    Scene& scene = GetScene();
    // Keyed by the template, so resource and jeton pickups never trade places.
    return PickupPoolsOf(GetEngine()).GetFromPool(pickup.Definition(), [&scene, &pickup] {
        // The new pickup is not returned from here: it is parked in the pool, and the request is
        // then served from there.
        PooledPickup::Create(scene, pickup).ReturnToPool();
    });
}

RigidBody* GameController::ReturnAdditionalHealth(Vec3 pos) {
    if (!_additionalHealthPrefab) {
        return nullptr;
    }
    GameObject& pickup = _additionalHealthPrefab.Instantiate(GetScene(), pos + Vec3(0.0f, AdditionalHealthHeight, 0.0f),
                                                             Quat(1.0f, 0.0f, 0.0f, 0.0f));
    return pickup.GetComponent<RigidBody>();
}

// Here lastLevel is a build index. For lastLevel 4 and lastLevelWave 3 the loop visits stages 2, 1
// and 0; with 5, 6 and 7 waves stored, the result is 21. Below build index 2 the loop does not run
// and lastLevelWave comes back unchanged.
int GameController::ReturnLastPlayedWave(int lastLevel, int lastLevelWave) const {
    const IPreferenceStore& preferences = GetEngine().GetPreferences();
    int waves = lastLevelWave;
    for (int stage = lastLevel - FirstStageBuildIndex; stage >= 0; --stage) {
        waves += PrefsKeys::GetInt(preferences, PrefsKeys::LevelWaves, stage);
    }
    return waves;
}

void GameController::OnCreateSoldiers(CreateSoldiers signal) {
    const TemplateRef ally = ReturnAIByType(signal.type);
    if (signal.count <= 0) {
        return;
    }
    if (!ally) {
        Log::Error("GameController on '{}': no ally template of kind {} in _aiPrefabs; {} not created",
                   GetGameObject().Name(), AIPrefabByType::NameOf(signal.type), signal.count);
        return;
    }
    // Allies stand one unit apart so they do not start on the same spot: three created at x = 10
    // go to 10, 11 and 12.
    for (int i = 0; i < signal.count; ++i) {
        ally.Instantiate(GetScene(), signal.instantiatePosition + static_cast<float>(i) * Vec3(1.0f, 0.0f, 0.0f),
                         Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The buff manager answers by re-sending the soldier bonuses gathered so far, for the new one.
        if (_waitSystem) {
            // One wait is queued per ally, so a batch of three asks for the bonuses three times.
            _waitSystem->WaitRoutine(SoldierParametersDelay, *this, &GameController::SendSoldiersParameters);
        }
    }
}

// The values are all zero because the signal brings no bonus of its own; it only prompts the
// re-send.
void GameController::SendSoldiersParameters() {
    if (_signalBus) {
        _signalBus->Fire(UpdateSoldiersParameters{.damage = 0, .health = 0.0f, .reheal = false});
    }
}

void GameController::OnPause(Pause signal) {
    _isOnPause = signal.value;
}

void GameController::OnHandleUpgrades(HandleUpgrades signal) {
    // A record without an offer has nothing the save could find again.
    if (signal.ChoiceConfig != nullptr) {
        // Repeats are kept: the same offer taken twice leaves two entries.
        _choiceConfigs.emplace_back(signal.ChoiceConfig, signal.ChoiceConfig->id);
    }
}

void GameController::OnFinish(records::FinishLevelHandler::FinishSignal signal) {
    _isWin = signal.IsWin;
}

void GameController::OnSecondChance(SecondChance /*signal*/) {
    // Set rather than counted, so a repeated signal leaves it at 1.
    _revived = 1;
}

} // namespace holdout

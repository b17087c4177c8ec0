#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/allies/MercenaryData.h"
#include "game/allies/MercenaryState.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class Animator;
class IGameController;
class HealthBar;
class NavAgent;
class SphereCollider;
class Transform;
class WaitSystem;
class Weapon;
struct Pause;
struct UpdateSoldiers;
struct WaitForPartners;

// A hired soldier. One frame after it is created it arms itself and starts its state manager: walk to
// a random spot around the defended point, hold there and shoot the nearest enemy until five quiet
// seconds have passed, walk again, and so on. Zombies strike it like any other target; it ignores damage
// for its first two seconds, and dies at zero health (removed five seconds later). Soldier upgrades set
// its bonus damage and health as totals, so a soldier hired late gets the same bonuses as the first. When
// the escape helicopter waits, it stops fighting and runs aboard; when the stage ends it stands still.
class Mercenary : public InjectedMono, public IDamagebleByZombies {
    HOLDOUT_INJECTED(Mercenary, InjectedMono)

public:
    static constexpr std::string_view RunFloat = "Run";
    static constexpr std::string_view RunningTrigger = "Running";
    static constexpr std::string_view DieTrigger = "Die";
    // Fixed rules of the soldier, not tuning.
    static constexpr float SpawnInvincibleSeconds = 2.0f;
    static constexpr float PatrolRange = 8.0f;
    static constexpr float PauseRetrySeconds = 0.25f;
    static constexpr float FirstEntrySeconds = 0.1f;
    static constexpr float LaterEntrySeconds = 1.0f;
    static constexpr float TurnSeconds = 0.25f;
    static constexpr float RemoveAfterDeathSeconds = 5.0f;
    static constexpr float HeliFirstCheckSeconds = 0.5f;
    static constexpr float HeliCheckSeconds = 0.2f;
    static constexpr float HeliArrivalDistance = 1.0f;
    static constexpr float DeveloperKeyDamage = 10.0f;

    static void DescribeInjection(InjectionTable<Mercenary>& t);
    static void Describe(TypeBuilder<Mercenary>& t);

    Mercenary();
    ~Mercenary() override;

    // IDamagebleByZombies. Health is absolute; setting it also refreshes the bar.
    float Health() const override { return _health; }
    void SetHealth(float value) override;
    float MaxHealth() const override { return _maxHealth; }
    int ObjIndex() const override { return _objIndex; }
    Vec3 Position() const override;
    AttackPriorityForZombie Priority() const override { return _priority; }
    AIType GetAIType() const override { return _type; }
    // Ignored while invincible; at zero or below the soldier dies.
    void TakeDamage(float value) override;

    // Soldier-upgrade totals: the maximum becomes the base plus the health bonus, and `reheal` fills the
    // soldier up to it. Totals are absolute, so the same signal twice changes nothing.
    void UpdateStats(const UpdateSoldiers& s);
    void OnPause(Pause signal);
    // Stops fighting, becomes invincible and runs to the helicopter; on arrival it goes aboard (its object
    // is switched off unless the stage is over) and tells the helicopter. A dead soldier, or one standing
    // after the stage ended, stays where it is.
    void RunToHeli(Vec3 heliPosition);

    bool ArrivedAtHeli() const { return _arrivedAtHeli; }
    bool IsDead() const { return _dead; }
    bool IsInvincible() const { return _invincible || _spawnGrace; }
    bool IsFinished() const { return _finished; }
    bool IsPaused() const { return _pause; }
    // Armed and its state manager started.
    bool IsArmed() const { return _begun; }
    bool StateManagerRunning() const;
    Weapon* GetWeapon() const;
    HealthBar* GetHealthBar() const;
    NavAgent* GetAgent() const;
    int AdditionalDamage() const { return _additionalDamage; }
    float AdditionalHealth() const { return _additionalHealth; }
    // The base maximum, before soldier upgrades.
    float InitialHealth() const { return _initialHealth; }
    // The state the soldier is in; null before its state manager starts and after it stops.
    MercenaryState* CurrentState() const { return _state.get(); }
    // The radius of its enemy search.
    float EnemyCheckingRange() const;

    void Update() override;

protected:
    Routine OnSyncLastCallRoutine() override;
    void OnDestroy() override;

private:
    void Begin();
    void CreateWeapon();
    Routine StateManager();
    MercenaryDataNeeded DataNeeded();
    void SwitchState();
    // Stops the state manager and leaves the state it was in.
    void LeaveState();
    void LookAtTarget(Transform& target);
    void Die();
    Routine HeliArrivalCheck();
    void Arrive();
    void RefreshBar();
    void OnUpdateSoldiers(const UpdateSoldiers& signal);
    void OnWaitForPartners(const WaitForPartners& signal);
    void OnFinishLevel(const records::FinishLevelHandler::FinishSignal& signal);
    void EndSpawnGrace();

    // Editor values.
    AIType _type = AIType::Soldier;
    // What content wrote for `_type`, turned into it once the soldier is read.
    std::string _typeName = "Soldier";
    int _objIndex = 0;
    AttackPriorityForZombie _priority = AttackPriorityForZombie::AIHumans;
    float _maxHealth = 100.0f;
    AssetRef<MercenaryData> _data;
    Ref<Transform> _weaponParent;
    Ref<HealthBar> _healthBar;
    Ref<SphereCollider> _range;
    // Developer shortcut (a key name as input scripts write it; empty for none): each press deals
    // DeveloperKeyDamage.
    std::string _damageKey = "P";
    std::optional<Key> _damageKeyResolved;

    Ref<WaitSystem> _waitSystem;
    Ref<IGameController> _gameController;
    Ref<NavAgent> _agent;
    Ref<Animator> _animator;

    float _initialHealth = 100.0f;
    float _health = 100.0f;
    float _additionalHealth = 0.0f;
    int _additionalDamage = 0;
    Ref<Weapon> _weapon;
    std::unique_ptr<MercenaryState> _state;
    RoutineHandle _stateManager{};
    std::function<void(bool)> _onPauseCallBack;
    bool _pause = false;
    // Set by death and by the run to the helicopter, for good.
    bool _invincible = false;
    // The first seconds after arming; kept apart so its end never lifts the other invincibility.
    bool _spawnGrace = true;
    bool _finished = false;
    bool _arrivedAtHeli = false;
    bool _dead = false;
    bool _begun = false;
    bool _subscribed = false;
};

} // namespace holdout

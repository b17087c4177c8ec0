#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/IBackpack.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/combat/State.h"

namespace holdout {

class Handler;
class HealthBar;
class IWavesHandler;
class Joystick;
class SkinItem;
class WaitSystem;
struct PreviewSkin;
struct RedrawAssets;
struct SecondChance;
struct UpgradePlayerStats;

// The hero. It owns the hero's health (zombies and bosses hit it as an IDamagebleByZombies target),
// shares one state between the handlers on its object -- Run while the joystick is held, Attack while
// it is released -- and steps them every physics tick. At the start it shows the equipped skin and
// announces the stats of that skin and of the equipped clothes. When its health runs out it switches
// the joystick off and asks for the revive offer (again on every further hit); a revive fills it up,
// gives the joystick back and makes the hero untouchable for a short while.
//
// In the main menu the same controller only shows the equipped or previewed skin.
class PlayerController : public InjectedMono, public IDamagebleByZombies {
    HOLDOUT_INJECTED(PlayerController, InjectedMono)

public:
    // Fixed rules of the hero, not tuning.
    static constexpr float ReviveGraceSeconds = 2.0f;
    static constexpr float HealthBarSeconds = 1.0f;
    static constexpr float DeveloperKeyDamage = 100.0f;
    // Clothing health counts twice in the announced stats.
    static constexpr int ClothesHealthFactor = 2;

    static void DescribeInjection(InjectionTable<PlayerController>& t);
    static void Describe(TypeBuilder<PlayerController>& t);

    // IDamagebleByZombies. Health is absolute and goes below zero once the hero has fallen.
    float Health() const override { return _health; }
    // Also shows the bar with the new value.
    void SetHealth(float value) override;
    float MaxHealth() const override { return _initialHealth; }
    int ObjIndex() const override { return _objIndex; }
    Vec3 Position() const override;
    AttackPriorityForZombie Priority() const override { return _priority; }
    AIType GetAIType() const override { return AIType::Null; }
    // Ignored during the grace after a revive. At or below zero the joystick goes off and the revive
    // offer is asked for, on every such hit.
    void TakeDamage(float value) override;

    // Heals by `fraction` of the maximum (1 = full), never past it, and plays the heal effect.
    void AddHealth(float fraction);
    // The joystick's press (true) and release (false): run or stand, and pay resources only standing.
    void OnClick(bool pressed);
    // Hands `state` to every handler and keeps it for their per-tick updates.
    void SwitchState(State state);
    State CurrentState() const { return _currentState; }
    bool CanTakeDamage() const { return _canTakeDamage; }

    // Shows the equipped skin (a fresh install first owns and equips skin 0) and announces its stats.
    void HandleSkins();
    // Announces the summed stats of the equipped clothes.
    void HandleEquippedItems();
    // Shows only the skin objects whose ID is `id`.
    void PreviewSkin(int id);
    // The skin markers on the hero's direct children, in child order.
    std::vector<SkinItem*> ReturnSkinItems() const;
    // The handlers on the hero's object, in the order they are stepped.
    const std::vector<Ref<Handler>>& Handlers() const { return _handlers; }

    void FixedUpdate() override;
    void Update() override;

    // Editor values, for a hero built in code; set before it wakes. The starting health is the maximum.
    void SetInitialHealth(float health) { _health = health; }
    void SetHealthBar(Ref<HealthBar> bar) { _healthBar = bar; }
    void SetInitialState(State state) { _currentState = state; }

protected:
    void OnSyncStart() override;
    void OnSyncAfterStart() override;
    Routine OnSyncLastCallRoutine() override;
    void OnDestroy() override;

private:
    void OnSecondChance(const SecondChance& signal);
    void OnUpgradePlayerStats(const UpgradePlayerStats& signal);
    void OnRedrawAssets(const RedrawAssets& signal);
    void OnPreviewSkin(const struct PreviewSkin& signal);
    void ShowHealthBar();
    void HideHealthBar();
    void EndGrace();
    void PollDeveloperKeys();
    void SetJoystickActive(bool active);
    void RecentreJoystick();
    void FireFinish(bool win);

    Ref<Joystick> _joystick;
    Ref<IBackpack> _resourcesController;
    Ref<WaitSystem> _waitSystem;
    // The results screen's figures when a developer key ends the stage, as the other enders send them.
    Ref<IWavesHandler> _wavesHandler;
    int _objIndex = 0;
    float _health = 100.0f;
    State _currentState = State::Attack;
    Ref<HealthBar> _healthBar;
    AttackPriorityForZombie _priority = AttackPriorityForZombie::Player;
    std::vector<Ref<Handler>> _handlers;
    float _initialHealth = 100.0f;
    bool _canTakeDamage = true;
    RoutineHandle _healthDisableRoutine;
    // The joystick the press handler was given to, so the hero can take it back.
    Ref<Joystick> _subscribedJoystick;
    std::uint64_t _joystickSubscription = 0;

    // Developer shortcuts (key names as input scripts write them; empty for none). A press seen in a
    // frame is acted on in the next physics tick, after the handlers, exactly once.
    std::string _damageKey = "Delete";
    std::string _winKey = "LeftShift";
    std::string _loseKey = "LeftControl";
    std::optional<Key> _damageKeyResolved;
    std::optional<Key> _winKeyResolved;
    std::optional<Key> _loseKeyResolved;
    bool _damageKeyPending = false;
    bool _winKeyPending = false;
    bool _loseKeyPending = false;
};

} // namespace holdout

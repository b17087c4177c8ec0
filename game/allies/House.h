#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "framework/di/InjectedMono.h"
#include "game/base/IDamagebleByZombies.h"

namespace holdout {

class HealthBar;
class IsVisible;
struct SecondChance;

// The building the hero defends. Zombies wear it down; a hit while it is off screen raises the danger
// warning with what is left of it, and every hit that leaves it at or below zero opens the revive offer
// again (its health is never clamped, so the offer keeps coming until the revive or the loss). A revive
// fills it back to its starting health.
class House : public InjectedMono, public IDamagebleByZombies {
    HOLDOUT_INJECTED(House, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<House>& t);
    static void Describe(TypeBuilder<House>& t);

    // Absolute health; below zero once the house has fallen.
    float Health() const override { return _health; }
    // Also refreshes the bar.
    void SetHealth(float value) override;
    float MaxHealth() const override { return _initialHealth; }
    int ObjIndex() const override { return _objIndex; }
    Vec3 Position() const override;
    AttackPriorityForZombie Priority() const override { return _priority; }
    AIType GetAIType() const override { return AIType::Null; }
    void TakeDamage(float value) override;

    // Fixed by the design: the developer key T deals one point.
    static constexpr float DeveloperKeyDamage = 1.0f;

    void Update() override;

    // Editor values, for a house built in code; set before it wakes (SetHealth gives the starting health).
    void SetHealthBar(Ref<HealthBar> bar) { _healthBar = bar; }
    void SetDamageKey(std::string key) { _damageKey = std::move(key); }

protected:
    void OnSyncStart() override;

private:
    void OnSecondChance(const SecondChance& signal);
    void RefreshBar();

    float _health = 100.0f;
    float _initialHealth = 100.0f;
    int _objIndex = 0;
    AttackPriorityForZombie _priority = AttackPriorityForZombie::House;
    Ref<HealthBar> _healthBar;
    Ref<IsVisible> _isVisible;
    // Developer shortcut (a key name as input scripts write it; empty for none): each press deals
    // DeveloperKeyDamage.
    std::string _damageKey = "T";
    std::optional<Key> _damageKeyResolved;
};

} // namespace holdout

#include "game/allies/House.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "game/allies/IsVisible.h"
#include "game/base/DeveloperKey.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/HealthBar.h"

namespace holdout {

void House::DescribeInjection(InjectionTable<House>& t) {
    t.Get(&House::_isVisible).Sub(&House::OnSecondChance);
}

void House::Describe(TypeBuilder<House>& t) {
    // The starting health is the maximum too, and the danger warning divides by it.
    t.Field("_health", &House::_health).Required().Min(1.0);
    t.Field("_objIndex", &House::_objIndex).Min(0.0);
    t.Field("_priority", &House::_priority);
    t.Field("_healthBar", &House::_healthBar);
    t.Field("_damageKey", &House::_damageKey);
    t.Check([](House& house, BuildContext& context) {
        return developerkey::CheckName(house._damageKey, "_damageKey", context);
    });
}

void House::OnSyncStart() {
    _initialHealth = _health;
    if (HealthBar* bar = _healthBar.Get()) {
        bar->SetMaxValue(_initialHealth);
    }
    _damageKeyResolved = developerkey::Resolve(_damageKey);
}

Vec3 House::Position() const {
    return GetTransform().Position();
}

void House::SetHealth(float value) {
    _health = value;
    RefreshBar();
}

void House::TakeDamage(float value) {
    _health -= value;
    RefreshBar();
    // Seen on screen, the player knows already; off screen the warning points at the house. A house
    // without its watcher counts as off screen, as the watcher itself counts a missing camera.
    const IsVisible* watcher = _isVisible.Get();
    if (watcher == nullptr || !watcher->ReturnIsVisible()) {
        if (SignalBus* bus = _signalBus.Get()) {
            bus->Fire(WarningAboutHouseDanger{.show = true, .healthProcent = _health / _initialHealth});
        }
    }
    if (_health <= 0.0f) {
        if (SignalBus* bus = _signalBus.Get()) {
            bus->Fire(ActivateRevievCanvas{});
        }
    }
}

void House::Update() {
    if (developerkey::WentDown(GetInput(), _damageKeyResolved)) {
        TakeDamage(DeveloperKeyDamage);
    }
}

void House::OnSecondChance(const SecondChance& /*signal*/) {
    _health = _initialHealth;
    RefreshBar();
}

void House::RefreshBar() {
    if (HealthBar* bar = _healthBar.Get()) {
        bar->UpdateValue(_health);
    }
}

} // namespace holdout

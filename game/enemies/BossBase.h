#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/base/IBoss.h"
#include "game/enemies/BossAttack.h"
#include "game/enemies/EnemyBody.h"

namespace holdout {

class PlayerController;
class Transform;

// What every boss shares beyond what it has of a zombie: a table of named attacks with cooldowns, the
// ring of offsets area attacks are laid out on, and a walk that falls back on the hero rather than the
// house. A boss waits in the stage, hidden, until the wave director activates it after the last wave;
// each boss decides in Activate how it fights.
class BossBase : public EnemyBody, public IBoss {
    HOLDOUT_INJECTED(BossBase, EnemyBody)

public:
    // Animation parameter every boss controller has.
    static constexpr std::string_view DeathTrigger = "Death 1";
    // The ring: the centre, then 25 squares of eight points 2, 4 ... 50 units out.
    static constexpr int RingSquares = 25;
    static constexpr float RingStep = 2.0f;
    static constexpr int OffsetCount = 1 + 8 * RingSquares;

    BossBase();

    static void DescribeInjection(InjectionTable<BossBase>& t);
    static void Describe(TypeBuilder<BossBase>& t);

    // IBoss: the base boss does nothing when woken.
    void Activate() override {}

    // IEnemy: the base boss takes no damage.
    void TakeDamage(int /*value*/) override {}
    bool IsBoss() const override { return true; }

    // The first entry of the table of that kind and number, ready or not.
    std::optional<BossAttack> ReturnAttackByType(BossAttackType type, int meleeCount) const;
    // Readies or blocks every entry of that kind and number.
    void SwitchAttackAvailability(BossAttackType type, int animCount, bool value);
    const std::vector<BossAttack>& Attacks() const { return _attacks; }

    // Offsets from an attack's centre; the first `count` are where ShowArea puts its circles.
    const std::array<Vec3, OffsetCount>& InstantiatePositions() const { return _instantiatePositions; }
    // The centre and radius of the current attack, and the circles last shown.
    Vec3 AttackPosition() const { return _attackPosition; }
    float AttackRadius() const { return _attackRadius; }
    const std::vector<Vec3>& AttackPositions() const { return _attackPositions; }

    bool Activated() const { return _activated; }

protected:
    void OnSyncStart() override;
    // Hidden until activated, and still once dead.
    bool InPlay() const override { return _activated && !_isDead; }
    // A boss with nothing in sight goes for the hero.
    Vec3 IdleTarget() const override { return HeroPosition(); }

    // Reads the walking speeds, takes the full health and starts the bar and the pause subscription:
    // what every boss does when it wakes. False when it had been activated already.
    bool BeginActivation();

    // The boss's fall: attacks asked for this frame are dropped, and BossDefeated goes out.
    void Die();
    // After a death by damage: maybe jetons, one after another.
    void StartJetonDrop();

    // The hero's position, or the boss's own when the stage has no hero.
    Vec3 HeroPosition() const;

    PlayerController* Player() const;

    Ref<Transform> _throwPosition;
    TemplateRef _bossDamageAreaPrefab;
    std::vector<BossAttack> _attacks;

    bool _activated = false;
    Vec3 _attackPosition{0.0f};
    std::vector<Vec3> _attackPositions;
    float _attackRadius = 0.0f;
    std::array<Vec3, OffsetCount> _instantiatePositions{};

private:
    Routine JetonDropRoutine();

    Ref<PlayerController> _playerController;
};

} // namespace holdout

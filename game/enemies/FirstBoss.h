#pragma once

#include <optional>
#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/routine/Routine.h"
#include "game/enemies/BossBase.h"

namespace holdout {

// The first stage's boss. It walks towards its target like a zombie and, once close enough, plays the
// first attack of its table that is ready: slams around itself, a volley of stones at the hero, a ring
// of summoned zombies. The attack animations do the rest: at their key frames they call ShowArea and
// the attack operations below, whose effects the stage's AOEAttack, ThrowObjects and CastEnemies carry
// out.
class FirstBoss : public BossBase {
    HOLDOUT_INJECTED(FirstBoss, BossBase)

public:
    // The design fixes these: each slam asks for 200 particles, a volley throws five stones, and each
    // ShowArea lifts the attack's centre by 0.1 so circles shown again lie above the last.
    static constexpr int SlamParticles = 200;
    static constexpr int StonesPerVolley = 5;
    static constexpr float AreaRaise = 0.1f;

    static void Describe(TypeBuilder<FirstBoss>& t);

    void Activate() override;
    // Ignored once health is gone; the hit that empties it kills the boss.
    void TakeDamage(int value) override;

    // The first ready attack whose distance condition holds at `distance`; none when there is none.
    virtual std::optional<BossAttack> CheckAttacksByDestination(float distance);
    // Starts the attack the table offers for the agent's remaining distance, unless one is playing.
    void CheckIfCanAttack();

    // Animation events.
    // Warning circles at the first `count` ring points around the current attack's centre.
    void ShowArea(int count);
    void AOEAttack1();
    void AOEAttack2();
    // Stones at the circles last shown.
    void ThrowObjects();
    // Zombies around the boss.
    void CastEnemies();

protected:
    void OnLiveFrame() override;

private:
    void Slam(int number);
    Routine AttackRoutine(BossAttack attack, std::string name);
};

} // namespace holdout

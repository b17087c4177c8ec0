/*
 * Chooses one plan per call for the scripted hero: an intent, a goal, and whether to stand or run.
 * Decide tries retreat, pay, fight and collect in that order, takes the first that applies, and
 * falls back on guarding, which has an answer for every field. Two choices outlive a call so that
 * the hero doesn't waver between near-equal options: the pad being paid and the side being
 * guarded. Losing the hero or retreating drops the pad, while only Reset clears the guard side.
 */
#include "game/autopilot/Tactics.h"

#include <limits>

#include "engine/core/RandomService.h"

namespace holdout {
namespace {

// Ground direction with world z in the y component. Points that practically coincide give zero
// rather than a division by zero; Retreat and Guard test for that zero to pick a fallback.
Vec2 FlatDirection(Vec3 from, Vec3 to) {
    const Vec2 d{to.x - from.x, to.z - from.z};
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : Vec2{0.0f};
}

Vec3 Along(Vec3 from, Vec2 direction, float distance, float y) {
    return {from.x + direction.x * distance, y, from.z + direction.y * distance};
}

} // namespace

std::string_view Tactics::Name(Intent intent) {
    switch (intent) {
    case Intent::Idle:
        return "idle";
    case Intent::Retreat:
        return "retreat";
    case Intent::Fight:
        return "fight";
    case Intent::Pay:
        return "pay";
    case Intent::Collect:
        return "collect";
    case Intent::Guard:
        return "guard";
    }
    return "idle";
}

void Tactics::Reset() {
    _pad.reset();
    _guardSide.reset();
}

Tactics::Plan Tactics::Decide(const Battlefield& field, RandomService& random) {
    // The default plan is idle and standing, so the goal left at the origin is not a place to run
    // to.
    if (!field.hasHero || field.heroOut) {
        _pad.reset();
        return {};
    }
    // Forgetting the pad here means that, once the danger is over, Pay compares the pads afresh
    // from wherever the hero ended up.
    if (auto plan = Retreat(field)) {
        _pad.reset();
        return *plan;
    }
    const bool atHome = Battlefield::Flat(field.hero, field.home) <= _settings->homeRadius;
    const auto nearest = field.NearestZombie(field.hero);
    const bool inReach = nearest && Battlefield::Flat(*nearest, field.hero) <= _settings->fightRange;
    // Asked before the fight check, so a hero with a pad to pay heads for it even with a zombie in
    // reach; only Retreat outranks it.
    if (auto plan = Pay(field)) {
        return *plan;
    }
    if (inReach && atHome) {
        return Plan{.intent = Intent::Fight, .stand = true, .goal = field.hero};
    }
    if (auto plan = Collect(field)) {
        return *plan;
    }
    return Guard(field, random);
}

std::optional<Tactics::Plan> Tactics::Retreat(const Battlefield& field) const {
    // Either a crowd or a wound with company triggers this. With a surround count of 3, two close
    // zombies leave a healthy hero in place, but one is enough when health is low; low health with
    // nobody close does nothing.
    const int close = field.ZombiesNear(field.hero, _settings->dangerRadius);
    const bool hurt = field.heroHealthFraction < _settings->lowHealthFraction;
    if (close < _settings->surroundCount && !(hurt && close > 0)) {
        return std::nullopt;
    }
    if (!field.Inside(field.hero)) {
        // Caught outside: home, through the gate.
        return Plan{.intent = Intent::Retreat, .stand = false, .goal = field.home};
    }
    Vec2 away{0.0f};
    for (const Vec3& zombie : field.zombies) {
        const Vec2 d{field.hero.x - zombie.x, field.hero.z - zombie.z};
        const float distance = glm::length(d);
        if (distance > 1e-3f && distance <= _settings->dangerRadius * _settings->retreatSenseFactor) {
            // Dividing by the squared distance leaves a unit vector scaled by 1/distance, so
            // nearer zombies push harder: one at 2 units adds 0.5, one at 4 adds 0.25.
            away += d / (distance * distance);
        }
    }
    // Pushes can cancel out, as with two zombies equally far on opposite sides. Home is the next
    // choice, and a fixed direction serves a hero already there, so normalize below never gets a
    // zero vector.
    if (glm::length(away) < 1e-5f) {
        away = FlatDirection(field.hero, field.home);
    }
    if (glm::length(away) < 1e-5f) {
        away = Vec2{1.0f, 0.0f};
    }
    away = glm::normalize(away);
    const Vec3 goal = ClampHome(field, Along(field.hero, away, _settings->retreatDistance, field.hero.y));
    return Plan{.intent = Intent::Retreat, .stand = false, .goal = goal};
}

// Stays with the pad chosen earlier while it is still worth paying, otherwise picks the nearest
// suitable one in the same call.
std::optional<Tactics::Plan> Tactics::Pay(const Battlefield& field) {
    const Battlefield::Pad* chosen = nullptr;
    if (_pad) {
        for (const Battlefield::Pad& pad : field.pads) {
            if (pad.id == *_pad) {
                chosen = &pad;
            }
        }
        // Done with it: gone, closed, paid (its price went up) or nothing left to pay with.
        if (chosen == nullptr || !chosen->open || field.carried == 0 || chosen->remaining > _padRemaining) {
            chosen = nullptr;
            _pad.reset();
        } else {
            // The mark follows the price down as payments land. Going 30, 20, 10 keeps the pad; a
            // following 50 is above the mark of 10, so the pad counts as paid and is released.
            _padRemaining = chosen->remaining;
        }
    }
    if (chosen == nullptr) {
        if (field.carried == 0) {
            return std::nullopt;
        }
        float best = std::numeric_limits<float>::infinity();
        for (const Battlefield::Pad& pad : field.pads) {
            // Covering the whole price or carrying the minimum load will do. With a minimum of 15,
            // a load of 20 may start on a pad wanting 50, and a load of 5 may finish one wanting
            // 5.
            const bool enough = field.carried >= pad.remaining || field.carried >= _settings->padMinimumCarry;
            // Zombies near a pad rule it out only at this choice; a pad already taken is kept
            // without asking again.
            if (!pad.open || pad.remaining <= 0 || !enough ||
                field.ZombiesNear(pad.position, _settings->dangerRadius * _settings->retreatSenseFactor) > 0) {
                continue;
            }
            if (const float d = Battlefield::Flat(pad.position, field.hero); d < best) {
                best = d;
                chosen = &pad;
            }
        }
        if (chosen == nullptr) {
            return std::nullopt;
        }
        _pad = chosen->id;
        _padRemaining = chosen->remaining;
    }
    const bool onIt = Battlefield::Flat(chosen->position, field.hero) <= _settings->padStandRadius;
    return Plan{.intent = Intent::Pay, .stand = onIt, .goal = chosen->position};
}

std::optional<Tactics::Plan> Tactics::Collect(const Battlefield& field) const {
    const bool heroSafe = field.ZombiesNear(field.hero, _settings->pickupSafetyRadius) == 0;
    const Vec3* chosen = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Vec3& pickup : field.pickups) {
        // Range is measured from home, so the hero isn't lured away step by step, while the
        // nearest pickup below is measured from the hero.
        if (Battlefield::Flat(pickup, field.home) > _settings->pickupRange ||
            field.ZombiesNear(pickup, _settings->pickupSafetyRadius) > 0) {
            continue;
        }
        // Beyond the fence line only while nothing is about.
        if (!field.Inside(pickup) && (!heroSafe || !field.zombies.empty())) {
            continue;
        }
        if (const float d = Battlefield::Flat(pickup, field.hero); d < best) {
            best = d;
            chosen = &pickup;
        }
    }
    if (chosen == nullptr) {
        return std::nullopt;
    }
    return Plan{.intent = Intent::Collect, .stand = false, .goal = *chosen};
}

Tactics::Plan Tactics::Guard(const Battlefield& field, RandomService& random) {
    Vec2 side{0.0f};
    float best = std::numeric_limits<float>::infinity();
    // The threat is the zombie nearest to home, not to the hero, since the guard point is laid out
    // around home.
    for (const Vec3& zombie : field.zombies) {
        if (const float d = Battlefield::Flat(zombie, field.home); d < best) {
            best = d;
            side = FlatDirection(field.home, zombie);
        }
    }
    if (side == Vec2{0.0f}) {
        // Nothing to face: wait where the hero is if that is near home, else come back.
        side = _guardSide.value_or(FlatDirection(field.home, field.hero));
    }
    if (side == Vec2{0.0f}) {
        side = Vec2{0.0f, -1.0f};
    }
    // The old side holds until the new one turns far enough from it. With a cosine of 0.5 that is
    // 60 degrees, so smaller shifts leave both side and offset alone and the goal doesn't jitter
    // from call to call.
    if (!_guardSide || glm::dot(*_guardSide, side) < _settings->guardSideCosine) {
        _guardSide = side;
        _jitter = random.InsideUnitCircle() * _settings->guardJitter;
    }
    const Vec3 point = ClampHome(field, Along(field.home, *_guardSide, _settings->guardRadius, field.hero.y) +
                                            Vec3(_jitter.x, 0.0f, _jitter.y));
    const bool there = Battlefield::Flat(point, field.hero) <= _settings->guardTolerance;
    return Plan{.intent = Intent::Guard, .stand = there, .goal = point};
}

// Pulls a point beyond the home radius back onto that circle along the same bearing, keeping its
// height; points inside pass unchanged.
Vec3 Tactics::ClampHome(const Battlefield& field, Vec3 point) const {
    const float distance = Battlefield::Flat(point, field.home);
    if (distance <= _settings->homeRadius) {
        return point;
    }
    const Vec2 out = FlatDirection(field.home, point);
    return Along(field.home, out, _settings->homeRadius, point.y);
}

} // namespace holdout

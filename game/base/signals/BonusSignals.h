/*
 * Declares the signal records for ad offers, bonus pickups, the reward panel and the rating
 * prompt. Each is a plain value that names ISignal as its Signal type. Fields have defaults, so a
 * record sent untouched carries false flags, zero counts and empty lists.
 */
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "framework/signals/ISignal.h"
#include "game/base/AdType.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/RVRevenue.h"

namespace holdout {

// In-level ad offers, bonus pickups and the rating prompt.

struct TriggerAdCrate {
    using Signal = ISignal;
    Vec3 initPosition{};
    Vec3 crateAppearPosition{};
};

struct TriggerDynamite {
    using Signal = ISignal;
    Vec3 initPosition{};
    Vec3 crateAppearPosition{};
};

struct TriggerMagnet {
    using Signal = ISignal;
    Vec3 initPosition{};
    Vec3 crateAppearPosition{};
};

struct TriggerAdCrateView {
    using Signal = ISignal;
    bool show = false;
};

struct TriggerBonusesCooldown {
    using Signal = ISignal;
};

struct TriggerInGameAdButton {
    using Signal = ISignal;
    // Qualified because the member takes the enumeration's own name.
    holdout::AdType AdType{};
    // The list is the record's own but the configs are not, so they must outlive its handling.
    std::vector<const ChoiceConfig*> Configs{};
    int SoldiersCount = 0;
};

struct TriggerRandomAD {
    using Signal = ISignal;
};

struct TriggerRVRevenueContainer {
    using Signal = ISignal;
    // An entry's Collect may be empty, and calling an empty std::function throws, so test it
    // first.
    std::vector<RVRevenue> Revenues{};
    bool Show = false;
};

struct OpenRateUs {
    using Signal = ISignal;
    bool show = false;
};

} // namespace holdout

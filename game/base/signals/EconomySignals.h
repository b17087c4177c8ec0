#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/signals/ISignal.h"
#include "game/base/AIType.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/UpgradeConfig.h"

namespace holdout {

class Transform;

// Backpack, build pads, upgrade choices and the restore of a saved stage's economy.

struct OnUpdateResourceView {
    using Signal = ISignal;
    int ResourceCount = 0;
    int JetonCount = 0;
};

struct LoadLastResourceCount {
    using Signal = ISignal;
    int ResourceCount = 0;
    int JetonsCount = 0;
};

struct MagnetAllResources {
    using Signal = ISignal;
    Ref<Transform> transform{};
};

struct InstantiateRewardAfterInter {
    using Signal = ISignal;
    int count = 0;
};

struct ShowRewardAfterInter {
    using Signal = ISignal;
    int count = 0;
    bool show = false;
};

struct ShowChoiceUI {
    using Signal = ISignal;
    bool value = false;
    bool includeWeapons = false;
};

struct HandleUpgrades {
    using Signal = ISignal;
    // Qualified because the member takes the type's own name.
    const holdout::ChoiceConfig* ChoiceConfig = nullptr;
    bool HideParticles = false;
};

struct OnChose {
    using Signal = ISignal;
    std::string onChoseText{};
};

struct DisableChoiceButtons {
    using Signal = ISignal;
};

struct RemoveUpgradeFromList {
    using Signal = ISignal;
    const UpgradeConfig* config = nullptr;
};

struct TriggerFreeUpgradeView {
    using Signal = ISignal;
    bool show = false;
};

// Restores a build pad: the power-up pad, or the hire pad of that AIType.
struct UpdateResourceTakerData {
    using Signal = ISignal;
    bool IsPowerUp = false;
    // Qualified because the member takes the enumeration's own name.
    holdout::AIType AIType{};
    int CurrentSpendCount = 0;
    int UpgradeCount = 0;
};

struct UpdateUnitHealth {
    using Signal = ISignal;
    float Health = 0.0f; // fraction of full health
    int ObjIndex = 0;
};

struct DeleteSavedGameplayData {
    using Signal = ISignal;
};

struct ShowSpendResourceUI {
    using Signal = ISignal;
    bool show = false;
    std::string productName{};
    std::string productPrice{};
    std::function<void()> action{};
};

} // namespace holdout

#pragma once

#include <string>

#include "engine/content/AssetRef.h"

#include "game/base/UpgradePriority.h"
#include "game/base/UpgradeType.h"
#include "game/base/WeaponType.h"

namespace holdout {

struct UpgradeConfig;

// One upgrade offer as a card shows it.
struct ChoiceConfig {
    // Stable asset id: the mid-stage save stores the offers taken by it.
    std::string id{};

    UpgradeType upgradeType{};
    // Qualified because the member takes the enumeration's own name.
    holdout::UpgradePriority UpgradePriority{};
    std::string upgradeSprite{};
    std::string upgradeText{};
    std::string upgradeExplanation{};
    WeaponType weaponType{};
    const UpgradeConfig* upgradeConfig = nullptr;

    // Content names the values by asset id; the offer keeps the asset itself.
    void SetUpgradeConfig(AssetRef<UpgradeConfig> config) { upgradeConfig = config.Get(); }
};

} // namespace holdout

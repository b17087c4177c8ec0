/*
 * Counts units paid into a pad and, when the price is met, fires a signal that either opens the
 * upgrade choice or creates one ally. Each purchase raises the next price by a fixed amount, so
 * the price follows from the start price and the number of upgrades. ReturnData and UpdateData
 * carry that progress out and back in without the price, which CalculateData works out again.
 */
#include "game/economy/ResourceTaker.h"

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/AIPrefabByType.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/combat/AttackHandler.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void ResourceTaker::DescribeInjection(InjectionTable<ResourceTaker>& t) {
    t.Sub(&ResourceTaker::UpdateData);
}

void ResourceTaker::Describe(TypeBuilder<ResourceTaker>& t) {
    t.Inherit<BuildPad>();
    t.Field("_isPowerUp", &ResourceTaker::_isPowerUp);
    t.Field("_aiType", &ResourceTaker::_aiTypeName);
    t.Field("_initialPrice", &ResourceTaker::_initialPrice).Required().Min(1.0);
    t.Field("_additionalPrice", &ResourceTaker::_additionalPrice).Min(0.0);
    t.Check([](ResourceTaker& pad, BuildContext& context) {
        // Keeps the price as content gave it, since _initialPrice grows with each purchase and
        // CalculateData needs the original to rebuild it.
        pad._startPrice = pad._initialPrice;
        if (const auto type = AIPrefabByType::TypeFromName(pad._aiTypeName)) {
            pad._aiType = *type;
            return true;
        }
        context.Error("_aiType",
                      "'" + pad._aiTypeName + "' is not an ally kind (Soldier, Constructor, Bomber, Doctor)");
        return false;
    });
}

bool ResourceTaker::AcceptsHero(ResourcesController& backpack) {
    // Remembers the paying hero's weapons for OnUnitPaid; without an AttackHandler the offer is
    // fired with weapons excluded.
    _attackHandler = backpack.GetGameObject().GetComponent<AttackHandler>();
    return true;
}

void ResourceTaker::OnUnitPaid() {
    _currentResourcesSpentCount += 1;
    // With a price of 10 and an addition of 5, the tenth unit makes the purchase, the price
    // becomes 15 and the count starts again from 0.
    if (_currentResourcesSpentCount >= _initialPrice) {
        _initialPrice += _additionalPrice;
        _currentResourcesSpentCount = 0;
        const AttackHandler* attack = _attackHandler.Get();
        ActionByType(attack != nullptr && attack->CanEquipNewWeapon());
    }
    UpdateView();
}

void ResourceTaker::ActionByType(bool canEquipNewWeapon) {
    if (SignalBus* bus = _signalBus.Get()) {
        if (_isPowerUp) {
            bus->Fire(ShowChoiceUI{.value = true, .includeWeapons = canEquipNewWeapon});
        } else {
            bus->Fire(CreateSoldiers{.count = 1, .type = _aiType, .instantiatePosition = GetTransform().Position()});
        }
    }
    // Counted even when there is no bus to fire on, which keeps the count in step with the price
    // already raised in OnUnitPaid.
    _upgradesCount += 1;
}

UpgradePanelData ResourceTaker::ReturnData() const {
    return UpgradePanelData{.IsPowerUp = _isPowerUp,
                            .Type = _aiType,
                            .UpgradesCount = _upgradesCount,
                            .LastSpendCount = _currentResourcesSpentCount};
}

void ResourceTaker::UpdateData(const UpdateResourceTakerData& data) {
    // A power-up record also fits a hire pad of the same kind: the save tells pads apart by kind alone.
    const bool applies = (data.IsPowerUp && _isPowerUp) || (!_isPowerUp && _aiType == data.AIType);
    if (applies) {
        CalculateData(data.UpgradeCount, data.CurrentSpendCount);
    }
}

void ResourceTaker::CalculateData(int upgradeCount, int lastSpend) {
    _upgradesCount = upgradeCount;
    _currentResourcesSpentCount = lastSpend;
    _initialPrice = _startPrice + _additionalPrice * upgradeCount;
    // More units spent than the price asks means one more purchase was paid for. With a start
    // price of 10, an addition of 5, 2 upgrades and 25 spent, the price comes to 20, so the pad
    // moves on to 3 upgrades, a price of 25 and nothing spent.
    if (_initialPrice < lastSpend) {
        _initialPrice += _additionalPrice;
        _upgradesCount = upgradeCount + 1;
        _currentResourcesSpentCount = 0;
    }
    UpdateView();
}

} // namespace holdout

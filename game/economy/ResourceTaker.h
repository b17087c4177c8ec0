#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "game/base/AIType.h"
#include "game/base/UpgradePanelData.h"
#include "game/economy/BuildPad.h"

namespace holdout {

class AttackHandler;
struct UpdateResourceTakerData;

// A repeatable build pad: a power-up pad opens the upgrade choice, a hire pad calls one ally of its kind
// to the pad. After each purchase the price rises by a fixed step and the hero, still standing on it,
// goes on paying toward the next one. Its progress is part of the mid-stage save.
class ResourceTaker : public BuildPad {
    HOLDOUT_INJECTED(ResourceTaker, BuildPad)

public:
    static void DescribeInjection(InjectionTable<ResourceTaker>& t);
    static void Describe(TypeBuilder<ResourceTaker>& t);

    // One purchase: the choice of upgrades (with weapon offers when the hero can take another weapon)
    // or one ally at the pad.
    void ActionByType(bool canEquipNewWeapon);
    UpgradePanelData ReturnData() const;
    // Applies a saved record when it is for this pad's kind.
    void UpdateData(const UpdateResourceTakerData& data);
    void CalculateData(int upgradeCount, int lastSpend);

    int SpentCount() const override { return _currentResourcesSpentCount; }
    int Price() const override { return _initialPrice; }
    int UpgradesCount() const { return _upgradesCount; }
    bool IsPowerUp() const { return _isPowerUp; }
    AIType GetAIType() const { return _aiType; }

    // Editor values, for a pad built in code; set before it wakes.
    void SetKind(bool isPowerUp, AIType type) {
        _isPowerUp = isPowerUp;
        _aiType = type;
    }
    void SetPrice(int startPrice, int step) {
        _initialPrice = startPrice;
        _startPrice = startPrice;
        _additionalPrice = step;
    }

protected:
    bool AcceptsHero(ResourcesController& backpack) override;
    void OnUnitPaid() override;

private:
    bool _isPowerUp = false;
    AIType _aiType = AIType::Soldier;
    std::string _aiTypeName = "Soldier";
    int _initialPrice = 10;
    // The editor's price, the base a restore counts up from.
    int _startPrice = 10;
    int _additionalPrice = 0;
    int _upgradesCount = 0;
    int _currentResourcesSpentCount = 0;
    Ref<AttackHandler> _attackHandler;
};

} // namespace holdout

#pragma once

#include <string_view>

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"
#include "game/base/PrefsKeys.h"

namespace holdout {

// The purse: the player's money, a service on the system object of every scene. It is read from the
// preference store when it wakes and written back at every change, so each scene's purse starts where
// the last one left off. It never goes below 0.
//
// It announces nothing itself: callers that change it fire UpdateMoneyView where a screen shows it.
class MoneySystem : public InjectedMono {
    HOLDOUT_INJECTED(MoneySystem, InjectedMono)

public:
    static constexpr std::string_view PlayerMoneyPrefsId = PrefsKeys::PlayerMoney.name;

    static void Describe(TypeBuilder<MoneySystem>& /*t*/) {}

    int PlayerMoney() const { return _playerMoney; }
    // Negative amounts become 0; the value is stored at once.
    void SetPlayerMoney(int money);

    bool IsPurchasable(int price) const { return _playerMoney >= price; }
    // Amounts of 0 or less are ignored (false). A purse that would pass the largest integer stops there.
    bool Add(int money);
    // Refused (false, nothing taken) when the purse holds less than `money`.
    bool Decrement(int money);

protected:
    void Awake() override;

private:
    int _playerMoney = 0;
};

} // namespace holdout

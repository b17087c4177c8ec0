#include "game/meta/MoneySystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/prefs/IPreferenceStore.h"

namespace holdout {
namespace {

int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void MoneySystem::Awake() {
    InjectedMono::Awake();
    // A store edited by hand (or by an old bug) may hold a debt; the purse shows none, and the store
    // keeps its value until the next change.
    _playerMoney = std::max(0, PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::PlayerMoney));
}

void MoneySystem::SetPlayerMoney(int money) {
    _playerMoney = std::max(0, money);
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::PlayerMoney, _playerMoney);
}

bool MoneySystem::Add(int money) {
    if (money <= 0) {
        return false;
    }
    SetPlayerMoney(ClampToInt(std::int64_t{_playerMoney} + money));
    return true;
}

bool MoneySystem::Decrement(int money) {
    if (_playerMoney < money) {
        return false;
    }
    SetPlayerMoney(ClampToInt(std::int64_t{_playerMoney} - money));
    return true;
}

} // namespace holdout

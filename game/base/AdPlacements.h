#pragma once

#include <string_view>

namespace holdout::AdPlacements {

// Every place the game shows an ad from. The names go to the ad network and to analytics as they are,
// so they never change once a build has shipped.

// Rewarded.
inline constexpr std::string_view Revive = "revive";
inline constexpr std::string_view DoubleEarn = "double_earn";
inline constexpr std::string_view FreeLootbox = "free_lootbox";
inline constexpr std::string_view FreeUpgrade = "free_upgrade";
inline constexpr std::string_view BonusCrate = "bonus_crate";
inline constexpr std::string_view SideUpgrade = "side_upgrade";

// Interstitial.
inline constexpr std::string_view FinishWave = "finish_wave";
inline constexpr std::string_view SurviveFinishWave = "survive_finish_wave";

inline constexpr std::string_view Rewarded[] = {Revive, DoubleEarn, FreeLootbox, FreeUpgrade, BonusCrate, SideUpgrade};
inline constexpr std::string_view Interstitial[] = {FinishWave, SurviveFinishWave};

} // namespace holdout::AdPlacements

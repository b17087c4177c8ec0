/*
 * Gives event names, parameter keys and parameter values one shared spelling, so that callers use
 * a constant instead of retyping a text. The constants fall into three groups: an event, the keys
 * sent with it, and the fixed values some keys take. Nothing here ties a key to its event or
 * checks a pairing. Being inline constexpr views of string literals, they need no set-up and stay
 * valid for the whole run.
 */
#pragma once

#include <string_view>

// The analytics vocabulary: event names, parameter keys and the values callers pass. Dashboards are
// built on these exact texts, so they never change once a build has shipped.
namespace holdout::AnalyticsNames {

// Events.
inline constexpr std::string_view LevelStart = "level_start";
inline constexpr std::string_view LevelFinish = "level_finish";
inline constexpr std::string_view RateUs = "rate_us";
inline constexpr std::string_view VideoAdsAvailable = "video_ads_available";
inline constexpr std::string_view VideoAdsStarted = "video_ads_started";
inline constexpr std::string_view VideoAdsWatch = "video_ads_watch";
inline constexpr std::string_view SkinUnlock = "skin_unlock";
// The wave-start event is named after its one parameter.
inline constexpr std::string_view WaveStartEvent = "level_number";
inline constexpr std::string_view LevelWaveFinish = "level_wave_finish";

// Parameter keys.
inline constexpr std::string_view LevelNumber = "level_number";
inline constexpr std::string_view LevelCount = "level_count";
inline constexpr std::string_view GameMode = "game_mode";
inline constexpr std::string_view Time = "time";
inline constexpr std::string_view Result = "result";
// The capital letter matters, since the lowercase word is a C++ keyword.
inline constexpr std::string_view Continue = "continue";
inline constexpr std::string_view ShowReason = "show_reason";
inline constexpr std::string_view RateResult = "rate_result";
// Inside this namespace the plain name means this text and hides the enumeration holdout::AdType,
// which needs qualifying here.
inline constexpr std::string_view AdType = "ad_type";
inline constexpr std::string_view Placement = "placement";
inline constexpr std::string_view Connection = "connection";
inline constexpr std::string_view SkinType = "skin_type";
inline constexpr std::string_view SkinName = "skin_name";
inline constexpr std::string_view SkinRarity = "skin_rarity";
inline constexpr std::string_view UnlockType = "unlock_type";
inline constexpr std::string_view LevelWave = "level_wave";

// Values.
inline constexpr std::string_view ModeClassic = "classic";
inline constexpr std::string_view ModeSurvive = "survive";
inline constexpr std::string_view ResultWin = "win";
inline constexpr std::string_view ResultLose = "lose";
inline constexpr std::string_view ResultLeave = "leave";
// A text of its own beside "lose", so the two are counted as different results.
inline constexpr std::string_view ResultFail = "fail";
inline constexpr std::string_view ResultComplete = "complete";
// A single text for the kind of ad, unlike AdPlacements::Rewarded, which is an array of placement
// names. Qualify the names where both namespaces are in use; the same goes for Interstitial.
inline constexpr std::string_view Rewarded = "rewarded";
inline constexpr std::string_view Interstitial = "interstitial";
inline constexpr std::string_view AdStart = "start";
inline constexpr std::string_view AdSuccess = "success";
inline constexpr std::string_view AdNotAvailable = "not_available";
inline constexpr std::string_view AdWatched = "watched";
inline constexpr std::string_view AdClicked = "clicked";
inline constexpr std::string_view AdCanceled = "canceled";
inline constexpr std::string_view ReasonNewPlayer = "new_player";

} // namespace holdout::AnalyticsNames

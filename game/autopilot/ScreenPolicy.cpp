/*
 * Decides which button, if any, to press on the screens that interrupt play. Decide asks about the
 * revive offer, the results, the two plain dialogs and the in-level offers, and the first one up
 * gives the answer. Each ad answer is drawn once and remembered while its offer stays up, so
 * asking every frame neither changes it nor uses more random numbers. The caller must report an
 * accepted press through Pressed, which drives the waits and spends the offers.
 */
#include "game/autopilot/ScreenPolicy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace holdout {

// A button counts only if it is active, can be interacted with and is not fully transparent, so
// one still hidden by its canvas group is treated as absent.
bool ScreenPolicy::OnScreen(Scene& scene, const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const GameObject* object = scene.Find(path);
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    const Button* button = object->GetComponent<Button>();
    return button != nullptr && button->IsEffectivelyInteractable() && CanvasGroup::Effective(*object).alpha > 0.0f;
}

// With a probability of 0.6, a draw of 0.4 accepts and one of 0.7 declines. Each call adds to one
// of the two counters, so call it once per offer.
bool ScreenPolicy::Draw(RandomService& random, float probability) {
    const bool accept = random.Value() < probability;
    ++(accept ? _adsAccepted : _adsDeclined);
    return accept;
}

ScreenPolicy::Answer ScreenPolicy::Decide(Scene& scene, RandomService& random, double now) {
    if (auto answer = Revive(scene, random)) {
        return *answer;
    }
    if (auto answer = Results(scene, random, now)) {
        return *answer;
    }
    for (const std::string* path : {&_settings->rateUsDismissButton, &_settings->rewardClaimButton}) {
        if (OnScreen(scene, *path)) {
            return Answer{.screenUp = true, .press = *path};
        }
    }
    if (auto answer = Offers(scene, random)) {
        return *answer;
    }
    return Answer{};
}

// The answer is forgotten once neither button is usable, so the next revive offer is drawn anew.
// If the chosen button is not usable yet, the screen is still claimed but nothing is pressed.
std::optional<ScreenPolicy::Answer> ScreenPolicy::Revive(Scene& scene, RandomService& random) {
    const bool ad = OnScreen(scene, _settings->reviveAdButton);
    const bool close = OnScreen(scene, _settings->reviveCloseButton);
    if (!ad && !close) {
        _reviveWithAd.reset();
        return std::nullopt;
    }
    if (!_reviveWithAd) {
        _reviveWithAd = Draw(random, _settings->reviveAdProbability);
    }
    Answer answer{.screenUp = true, .press = std::nullopt};
    // The close button only becomes usable a few seconds into the offer: until then the player waits.
    if (*_reviveWithAd && ad) {
        answer.press = _settings->reviveAdButton;
    } else if (!*_reviveWithAd && close) {
        answer.press = _settings->reviveCloseButton;
    }
    return answer;
}

std::optional<ScreenPolicy::Answer> ScreenPolicy::Results(Scene& scene, RandomService& random, double now) {
    const bool doubleEarn = OnScreen(scene, _settings->doubleEarnButton);
    const bool next = OnScreen(scene, _settings->nextButton);
    if (!doubleEarn && !next) {
        _doubleEarn.reset();
        _doubleEarnPressedAt.reset();
        _doubleEarnAdSeenAt.reset();
        return std::nullopt;
    }
    // Drawn only once the ad button is usable. If only Next is there, no draw is made and Next can
    // be pressed straight away.
    if (doubleEarn && !_doubleEarn) {
        _doubleEarn = Draw(random, _settings->doubleEarnProbability);
    }
    Answer answer{.screenUp = true, .press = std::nullopt};
    if (doubleEarn && _doubleEarn.value_or(false)) {
        if (!_doubleEarnPressedAt) {
            answer.press = _settings->doubleEarnButton;
            return answer;
        }
        // The ad is on: leaving now would give up the doubled earnings. A screen whose ad never answers
        // must not hold the run, so the wait is bounded.
        if (now - *_doubleEarnPressedAt < _settings->adAnswerTimeoutSeconds) {
            return answer;
        }
    }
    // The double-earn button hides while its ad plays; a player cannot reach Next through the ad.
    if (_doubleEarnPressedAt && now - *_doubleEarnPressedAt < _settings->adAnswerTimeoutSeconds) {
        if (const auto* ads = scene.GetEngine().GetSystem<AdMediationSdkStandIn>(); ads && ads->IsShowingAd()) {
            _doubleEarnAdSeenAt = now;
            return answer;
        }
        if (_doubleEarnAdSeenAt && now - *_doubleEarnAdSeenAt < _settings->resultsReadSeconds) {
            return answer;
        }
    }
    // Reached when the doubling was declined, was never offered or has run its course.
    if (next) {
        answer.press = _settings->nextButton;
    }
    return answer;
}

std::optional<ScreenPolicy::Answer> ScreenPolicy::Offers(Scene& scene, RandomService& random) {
    for (const std::string& path : _settings->adOfferButtons) {
        if (!OnScreen(scene, path)) {
            // Forgetting the answer while the button is away makes its next appearance a new offer
            // with its own draw.
            _offers.erase(path);
            continue;
        }
        auto found = _offers.find(path);
        if (found == _offers.end()) {
            found = _offers.emplace(path, Draw(random, _settings->adOfferProbability)).first;
        }
        // A declined offer is left to run out on its own while play goes on.
        if (found->second) {
            return Answer{.screenUp = true, .press = path};
        }
    }
    return std::nullopt;
}

// Call this only for a press that the UI accepted. The time stored for double-earn stops a second
// press and starts the wait for its ad.
void ScreenPolicy::Pressed(const std::string& path, double now) {
    if (path == _settings->doubleEarnButton) {
        _doubleEarnPressedAt = now;
    }
    const auto offer = _offers.find(path);
    if (offer != _offers.end()) {
        // One press per appearance: the answer is spent.
        offer->second = false;
    }
}

// Clears the remembered answers and times but keeps the accepted and declined totals, which
// therefore span scenes.
void ScreenPolicy::Reset() {
    _reviveWithAd.reset();
    _doubleEarn.reset();
    _doubleEarnPressedAt.reset();
    _doubleEarnAdSeenAt.reset();
    _offers.clear();
}

} // namespace holdout

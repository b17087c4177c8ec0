#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/autopilot/AutopilotSettings.h"

namespace holdout {

class RandomService;
class Scene;

// How the scripted player answers the screens that interrupt or close a stage: the revive offer, the
// results screen, the rating dialog, the bonus after an interstitial, and the in-level rewarded offers.
// Each rewarded-ad answer is drawn once per appearance of its offer from the seeded generator, with the
// probability its settings give, and kept until the offer goes away.
class ScreenPolicy {
public:
    struct Answer {
        // A screen wants the player: play waits (the stick is let go) while this is set.
        bool screenUp = false;
        // The button to press now, by path; none while waiting for a button to become usable.
        std::optional<std::string> press;
    };

    explicit ScreenPolicy(const AutopilotSettings& settings) : _settings(&settings) {}

    Answer Decide(Scene& scene, RandomService& random, double now);
    // The button at `path` was pressed at `now`.
    void Pressed(const std::string& path, double now);
    void Reset();

    // The button at `path` is on screen and usable, as a player would see it: active, interactable
    // through every group above it, and not faded out.
    static bool OnScreen(Scene& scene, const std::string& path);

    // The answers drawn so far, for tests and the run summary.
    int AdsAccepted() const { return _adsAccepted; }
    int AdsDeclined() const { return _adsDeclined; }

private:
    bool Draw(RandomService& random, float probability);
    std::optional<Answer> Revive(Scene& scene, RandomService& random);
    std::optional<Answer> Results(Scene& scene, RandomService& random, double now);
    std::optional<Answer> Offers(Scene& scene, RandomService& random);

    const AutopilotSettings* _settings;
    std::optional<bool> _reviveWithAd;
    std::optional<bool> _doubleEarn;
    std::optional<double> _doubleEarnPressedAt;
    // When the double-earn ad was last seen playing.
    std::optional<double> _doubleEarnAdSeenAt;
    // The answer to each in-level offer on screen, by path.
    std::map<std::string, bool> _offers;
    int _adsAccepted = 0;
    int _adsDeclined = 0;
};

} // namespace holdout

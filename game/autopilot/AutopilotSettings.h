#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJsonFwd.h"
#include "engine/core/Math.h"

namespace holdout {

// How the scripted player plays, read from content/settings/autopilot.json. Distances are world units
// on the ground plane, times are game seconds; a key left out keeps its default.
struct AutopilotSettings {
    static constexpr std::string_view File = "settings/autopilot.json";

    // Screens: buttons pressed by path, the way a player taps them.
    std::string consentButton = "ConsentCanvas/Container/Panel/Accept";
    // Buttons of the screens that close a stage, tried in order once it is over.
    std::vector<std::string> endScreenButtons;
    float buttonRetrySeconds = 0.5f;
    // The tap on the start overlay, in screen pixels, and how long the player looks before tapping.
    Vec2 tapPoint{270.0f, 480.0f};
    float startTapDelaySeconds = 1.0f;

    // Upgrade cards: how long the player looks at the cards before tapping one (the panel fades in first).
    float cardPickDelaySeconds = 0.6f;

    // Rewarded-ad answers, each drawn once per appearance of the offer: the revive offer's ad button,
    // the results screen's double-earn button, and the in-level offer buttons below.
    float reviveAdProbability = 0.6f;
    float doubleEarnProbability = 0.5f;
    float adOfferProbability = 0.5f;
    // After pressing double-earn, the results screen is left this long at most while the ad answers.
    float adAnswerTimeoutSeconds = 10.0f;
    // Once that ad has closed, the player reads the doubled figure this long before pressing Next.
    float resultsReadSeconds = 1.5f;
    // In-level rewarded offers (buttons that come and go during play), by path.
    std::vector<std::string> adOfferButtons;

    // The modal screens' buttons, by path.
    std::string reviveAdButton = "EndScreens/Revive/AdButton";
    std::string reviveCloseButton = "EndScreens/Revive/CloseButton";
    std::string doubleEarnButton = "EndScreens/Finish/DoubleEarnButton";
    std::string nextButton = "EndScreens/Finish/NextButton";
    std::string rateUsDismissButton = "EndScreens/RateUs/NoThanksButton";
    std::string rewardClaimButton = "EndScreens/RewardAfterInter/ClaimButton";

    // How often the plan is made again; between plans the stick holds its course.
    float decisionSeconds = 0.2f;

    // Retreat: this many living zombies within the danger radius (or one, with health low) send the
    // hero away from them.
    float dangerRadius = 3.5f;
    int surroundCount = 3;
    float lowHealthFraction = 0.35f;
    float retreatDistance = 4.0f;
    // Zombies within this many danger radii push the retreat away from them, and keep the hero off a pad.
    float retreatSenseFactor = 2.0f;

    // Guarding: the hero fights from a point this far from the house toward the nearest zombie, never
    // further out than homeRadius, and stands once within the tolerance of it.
    float guardRadius = 6.0f;
    float homeRadius = 11.0f;
    float guardTolerance = 1.0f;
    float guardJitter = 1.0f;
    // The side to guard is chosen again (with a new jitter) once the nearest zombie's bearing from the house
    // turns further than this cosine.
    float guardSideCosine = 0.9f;
    // A zombie this close (with the hero at home) is fought standing.
    float fightRange = 9.0f;

    // Pickups: chased up to this far from the house, and only with no living zombie this close to them.
    float pickupRange = 30.0f;
    float pickupSafetyRadius = 9.0f;

    // Pads: walked to when the load pays the rest of the price, or at least this many units of it.
    int padMinimumCarry = 25;
    // Close enough to the pad's centre to stand and pay.
    float padStandRadius = 0.6f;

    // Steering: obstacles are looked for this far ahead at this height; waypoints count as reached this
    // close; the gate is approached from this far inside and left this far outside.
    float obstacleLookahead = 2.0f;
    float sightHeight = 0.9f;
    float waypointTolerance = 0.8f;
    // The goal itself counts as reached this close, and the hero stops there.
    float goalTolerance = 0.4f;
    float gateApproachDistance = 3.0f;
    // With the way ahead blocked, these turns off it are tried in order, each first to the side last taken.
    std::vector<float> detourDegrees{30.0f, 60.0f, 90.0f, 120.0f, 150.0f};
    // A way is sampled this often along its length to find where it crosses the fence line; going round
    // the outside of the line, each waypoint is at most this far along the arc (radians).
    float crossingStep = 0.5f;
    float arcStep = 0.6f;
    // Covering less ground than this while running for this long counts as stuck: a sidestep of this
    // length follows.
    float stuckProgress = 0.3f;
    float stuckSeconds = 1.2f;
    float sidestepSeconds = 0.6f;

    static AutopilotSettings Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors);
    // Defaults when the file is missing; errors name the file and key.
    static AutopilotSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
};

} // namespace holdout

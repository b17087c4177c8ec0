/*
 * Starts the first stage with its real content, waits for a wave, and checks that bars and pads
 * can be told apart by what they show. Each health bar is sorted by its parents into boss, zombie
 * or friend, and then judged by its colour, caption and width. Each build pad is judged by the
 * text of its labels. The helpers above the test turn colours and texts into plain yes or no
 * answers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"
#include "game/base/signals/AllySignals.h"
#include "game/combat/HealthBar.h"
#include "game/economy/BuildPad.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/Enemy.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

// What the renderer draws a bar in: its WorldBar's colour, or the zombies' red without one.
Color BarColour(const HealthBar& bar) {
    const auto* style = bar.GetGameObject().GetComponent<WorldBar>();
    return style != nullptr ? style->FillColor() : Color{0.85f, 0.15f, 0.15f, 1.0f};
}

// Red has to be strictly greater than both other channels, so a grey or a red-green tie counts as
// neither reddish nor greenish. The fallback colour in BarColour, 0.85 against 0.15, passes as
// red.
bool Reddish(Color c) {
    return c.r > c.g && c.r > c.b;
}
bool Greenish(Color c) {
    return c.g > c.r && c.g > c.b;
}

bool HasLetters(const std::string& text) {
    for (const char ch : text) {
        // The cast matters: isalpha is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        if (std::isalpha(static_cast<unsigned char>(ch)) != 0) {
            return true;
        }
    }
    return false;
}

// Walks down from every root of the scene and passes true to the child search, so that inactive
// objects are included too. Callers that care about what is on show must filter for themselves, as
// the label check does with Visible.
template <typename T> std::vector<T*> EveryInScene(const Scene& scene) {
    std::vector<T*> out;
    for (const Transform* root : scene.Roots()) {
        for (T* found : root->GetGameObject().GetComponentsInChildren<T>(true)) {
            out.push_back(found);
        }
    }
    return out;
}

// Stage 1 as shipped, with a hired soldier and the first zombies on the field: a glance tells friend
// from foe by the colour of the bar, the boss's bar names it, and every pad says what it buys.
TEST(HealthBarStage1, FriendsWearTheirOwnColourZombiesRedTheBossItsNameAndEachPadItsProduct) {
    ShippedGame game;
    StageLaunch launch(game, game.composition.content.FindScene("Stage1"));
    launch.Start();
    launch.launch.Bus().Fire(
        CreateSoldiers{.count = 1, .type = AIType::Soldier, .instantiatePosition = Vec3(-5.0f, 0.0f, -6.0f)});
    Scene& stage = launch.ActiveScene();
    // The wait ends at the first enemy, or fails after 60 seconds of game time.
    ASSERT_TRUE(launch.RunUntil([&] { return !stage.FindObjectsOfType<Enemy>().empty(); }, 60.0f))
        << "the first wave never came";

    int friends = 0;
    int zombies = 0;
    float zombieBarWidth = 0.0f;
    const WorldBar* bossStyle = nullptr;
    for (const HealthBar* bar : EveryInScene<HealthBar>(stage)) {
        const GameObject& owner = bar->GetGameObject();
        // A bar usually sits on a child object, so the parent's name tells more in a failure
        // message; a bar without a parent gives its own name.
        const std::string who = owner.GetTransform().Parent() != nullptr
                                    ? owner.GetTransform().Parent()->GetGameObject().Name()
                                    : owner.Name();
        // The boss is asked for first, so a bar that has both a boss and an enemy above it counts
        // as the boss's and skips the red check.
        if (owner.GetComponentInParent<BossBase>() != nullptr) {
            bossStyle = owner.GetComponent<WorldBar>();
        } else if (owner.GetComponentInParent<Enemy>() != nullptr) {
            ++zombies;
            EXPECT_TRUE(Reddish(BarColour(*bar))) << who;
            const auto* style = owner.GetComponent<WorldBar>();
            // Keeps the width of the last zombie bar seen, with 60 pixels standing for a bar
            // without a WorldBar. The boss's bar must be wider than this.
            zombieBarWidth = style != nullptr ? style->PixelSize().x : 60.0f;
        } else {
            ++friends;
            EXPECT_TRUE(Greenish(BarColour(*bar))) << who << " wears the zombies' colour";
        }
    }
    EXPECT_GE(friends, 3) << "the hero, the house and the soldier";
    EXPECT_GE(zombies, 1);
    // The checks below read through this pointer, so the test stops here when no boss bar with a
    // style was found.
    ASSERT_NE(bossStyle, nullptr) << "the boss's bar has a look of its own";
    EXPECT_EQ(bossStyle->Caption(), "First Boss");
    EXPECT_FALSE(Reddish(bossStyle->FillColor()));
    EXPECT_GT(bossStyle->PixelSize().x, zombieBarWidth);

    const std::vector<BuildPad*> pads = EveryInScene<BuildPad>(stage);
    EXPECT_GE(pads.size(), 3u);
    for (const BuildPad* pad : pads) {
        std::vector<std::string> words;
        for (const WorldLabel* label : pad->GetGameObject().GetComponentsInChildren<WorldLabel>(true)) {
            // Labels made of digits and signs alone, such as a price like 3/10, are passed over,
            // which leaves the words that name the product.
            if (label->Visible() && HasLetters(label->GetText())) {
                words.push_back(label->GetText());
            }
        }
        EXPECT_EQ(words.size(), 1u) << pad->GetGameObject().Name() << " names what it buys once";
    }
}

} // namespace
} // namespace holdout::flowtest

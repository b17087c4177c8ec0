/*
 * Loads the pickup and pad templates from the content directory into a small stage and checks them
 * against the real game components. ShippedStage reads the templates, sets out three pads with the
 * hero away from them, and starts the stage, so each test begins with nothing paid. One test moves
 * the hero onto a pad and reads the price label before and after; the other lays pooled pickups
 * beside the hero and lets time run until they are counted in the backpack.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/visual/WorldLabel.h"
#include "game/economy/ResourceTaker.h"
#include "game/economy/ResourceTakerWithAction.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace holdout::economytest {
namespace {

// Reads the file whole. A path that can't be opened gives an empty string here, not an error.
std::string ShippedTemplate(const std::string& path) {
    std::ifstream file(std::string(HOLDOUT_CONTENT_DIR) + "/templates/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped pickups and pads on a stage with a stand-in hero; the stage's own pickup templates are the
// shipped ones.
struct ShippedStage {
    ShippedStage()
        : content(SystemObject(R"({"_resourcePrefab": "Resource", "_jetonPrefab": "Jeton",
                                   "_additionalHealthPrefab": "AdditionalHealth", )" +
                               std::string(StandInSoldierPrefabs) + "}") +
                      ", " + Hero("[20, 0, 0]") + R"(,
                      {"template": "HirePad", "name": "Hire", "position": [0, 0, 0]},
                      {"template": "PowerUpPad", "name": "PowerUp", "position": [0, 0, 10]},
                      {"template": "ActionPad", "name": "Action", "position": [10, 0, 10]})",
                  {ShippedTemplate("pickups/Resource.json"), ShippedTemplate("pickups/Jeton.json"),
                   ShippedTemplate("pickups/AdditionalHealth.json"), ShippedTemplate("pads/HirePad.json"),
                   ShippedTemplate("pads/PowerUpPad.json"), ShippedTemplate("pads/ActionPad.json"),
                   StandInSoldierTemplate()}),
          stage(content) {
        stage.Start();
    }
    // Has to stay above stage: members are built in this order, and stage is constructed from
    // content.
    StageContent content;
    RunningStage stage;
};

TEST(EconomyTemplates, ShippedPadsShowTheirPriceAndTakePayment) {
    ShippedStage s;
    auto label = [&s](const char* pad) {
        return s.stage.GetScene().Find(std::string(pad) + "/Price")->GetComponent<WorldLabel>()->GetText();
    };
    EXPECT_EQ(label("Hire"), "0/15");
    EXPECT_EQ(label("PowerUp"), "0/10");
    EXPECT_EQ(label("Action"), "0/20");
    auto& backpack = s.stage.Get<ResourcesController>("Hero");
    backpack.CanSpend(true);
    // Exactly the hire pad's first price of 15, so one upgrade is bought, the backpack ends at 0
    // and the label moves on to 0/25.
    backpack.AddResource(15);
    backpack.GetTransform().SetPosition(Vec3(0.0f));
    s.stage.Seconds(3.0f);
    EXPECT_EQ(label("Hire"), "0/25");
    EXPECT_EQ(s.stage.Get<ResourceTaker>("Hire").UpgradesCount(), 1);
    EXPECT_EQ(backpack.ResourceCount(), 0);
}

TEST(EconomyTemplates, ShippedPickupsAreCollectedByTheHero) {
    ShippedStage s;
    auto& controller = s.stage.Get<GameController>("System");
    Resource* resource = controller.ReturnResource();
    Jeton* jeton = controller.ReturnJeton();
    ASSERT_NE(resource, nullptr);
    ASSERT_NE(jeton, nullptr);
    resource->EnableResource();
    // The hero stands at x = 20, so the resource lies 0.3 to one side and the jeton 0.3 to the
    // other, both within reach without walking.
    resource->GetTransform().SetPosition(Vec3(20.3f, 0.0f, 0.0f));
    jeton->EnableResource();
    jeton->GetTransform().SetPosition(Vec3(19.7f, 0.3f, 0.0f));
    s.stage.Seconds(1.0f);
    auto& backpack = s.stage.Get<ResourcesController>("Hero");
    EXPECT_EQ(backpack.ResourceCount(), 1);
    EXPECT_EQ(backpack.JetonsCount(), 1);
    EXPECT_NE(controller.ReturnAdditionalHealth(Vec3(0.0f)), nullptr) << "the health pickup has its body";
}

} // namespace
} // namespace holdout::economytest

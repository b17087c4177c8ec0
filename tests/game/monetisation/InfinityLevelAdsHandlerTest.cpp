/*
 * Fires ad triggers over a scene's signal bus and checks the offers the handler answers with. The
 * fixture puts the bus owner, the handler and a listener on one object, and the listener's vector
 * is the only place the tests read results from. One test draws many offers to check their shape
 * and spread, the other draws two short runs from the same seed and compares them.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"
#include "game/base/signals/BonusSignals.h"
#include "game/monetisation/InfinityLevelAdsHandler.h"

namespace holdout {
namespace {

// Hears the offers the handler fires.
class OfferView final : public Behaviour {
public:
    std::vector<TriggerInGameAdButton> offers;
};

class InfinityLevelAdsHandlerTest : public ::testing::Test {
protected:
    InfinityLevelAdsHandlerTest() {
        GameObject& system = scene.CreateUnderConstruction("System", nullptr);
        system.AddComponent<MonoDI>();
        handler = &system.AddComponent<InfinityLevelAdsHandler>();
        view = &system.AddComponent<OfferView>();
        // The three components are attached before construction is finished, so the object is
        // completed as a whole and not piece by piece.
        scene.FinishConstruction({&system});
        engine.Step(1.0f / 60.0f);
        bus().Sub<TriggerInGameAdButton>(*view,
                                         std::function<void(TriggerInGameAdButton)>(
                                             [this](TriggerInGameAdButton offer) { view->offers.push_back(offer); }));
        // The refs point into the fixture's own array, which lets a test recognise an offered
        // upgrade by its address.
        handler->SetChoiceConfigs({AssetRef<ChoiceConfig>(&configs[0], "a"), AssetRef<ChoiceConfig>(&configs[1], "b"),
                                   AssetRef<ChoiceConfig>(&configs[2], "c")});
        // The first test depends on this limit: squads must lie between 1 and 4, and all four
        // sizes must turn up.
        handler->SetMaxSoldiersCount(4);
    }
    SignalBus& bus() { return MonoDI::Instance(scene)->GetSignalBus(); }

    Engine engine;
    // Initialised from engine, so engine must stay declared above it.
    Scene& scene = engine.LoadEmptyScene();
    ChoiceConfig configs[3];
    InfinityLevelAdsHandler* handler = nullptr;
    OfferView* view = nullptr;
};

TEST_F(InfinityLevelAdsHandlerTest, EachOfferIsOneOfTheThreeKindsInItsOwnShape) {
    // The size checks after the loop need enough draws for every kind, upgrade and squad size to
    // appear. With only a handful, the result would hang on the seed.
    constexpr int draws = 300;
    for (int i = 0; i < draws; ++i) {
        bus().Fire(TriggerRandomAD{});
    }
    ASSERT_EQ(view->offers.size(), static_cast<size_t>(draws));
    std::map<AdType, int> kinds;
    std::map<const ChoiceConfig*, int> upgrades;
    std::map<int, int> squads;
    for (const TriggerInGameAdButton& offer : view->offers) {
        ++kinds[offer.AdType];
        switch (offer.AdType) {
        case AdType::RandomUpgrade:
            // Has to stop the test on failure, because the next line indexes the first config.
            ASSERT_EQ(offer.Configs.size(), 1u);
            ++upgrades[offer.Configs[0]];
            EXPECT_EQ(offer.SoldiersCount, 0);
            break;
        case AdType::SoldiersInstantiate:
            EXPECT_TRUE(offer.Configs.empty());
            EXPECT_GE(offer.SoldiersCount, 1);
            EXPECT_LE(offer.SoldiersCount, 4);
            ++squads[offer.SoldiersCount];
            break;
        case AdType::HelicopterHelp:
            EXPECT_TRUE(offer.Configs.empty());
            EXPECT_EQ(offer.SoldiersCount, 0);
            break;
        }
    }
    EXPECT_EQ(kinds.size(), 3u) << "every kind comes up";
    EXPECT_EQ(upgrades.size(), 3u) << "every listed upgrade comes up";
    for (const auto& [config, count] : upgrades) {
        EXPECT_TRUE(config == &configs[0] || config == &configs[1] || config == &configs[2]);
    }
    EXPECT_EQ(squads.size(), 4u) << "every squad size from 1 to the maximum comes up";
}

TEST_F(InfinityLevelAdsHandlerTest, TheSameSeedOffersTheSameSequence) {
    const auto sequence = [this] {
        // Drops the previous run's offers, otherwise the second sequence would begin with the
        // first one.
        view->offers.clear();
        for (int i = 0; i < 20; ++i) {
            bus().Fire(TriggerRandomAD{});
        }
        std::vector<int> offers;
        for (const auto& offer : view->offers) {
            // Packs kind and squad size into one number. Squads stay at 4 or below here, so they
            // never spill into the tens: a kind of value 1 with 3 soldiers gives 13.
            offers.push_back(static_cast<int>(offer.AdType) * 10 + offer.SoldiersCount);
        }
        return offers;
    };
    // Read before the first run draws anything, then put back before the second, so both runs
    // start from the same point.
    const std::uint64_t seed = engine.GetRandom().Seed();
    const auto first = sequence();
    engine.GetRandom().Reseed(seed);
    EXPECT_EQ(sequence(), first);
}

} // namespace
} // namespace holdout

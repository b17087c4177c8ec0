/*
 * Runs the shipped composition scene by scene and checks that services, money and stored keys hold
 * together across scenes. Each test builds its Launch from the fixture's composition and
 * preference store, then loads scenes by index and inspects the active one. The store belongs to
 * the fixture and not to the Launch, so a test can seed it before launching and read it
 * afterwards.
 */
#include <algorithm>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "game/base/PrefsKeys.h"
#include "game/meta/MoneySystem.h"
#include "game/meta/TimeManager.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

class MetaScenario : public ::testing::Test {
protected:
    ShippedGame game;
    MemoryPreferenceStore saves;
};

TEST_F(MetaScenario, EverySceneOffersOnePurseAndOneFreeBoxClock) {
    const int sceneCount = game.composition.content.SceneCount();
    ASSERT_GE(sceneCount, 3);
    for (int index = 0; index < sceneCount; ++index) {
        SCOPED_TRACE(game.composition.content.SceneName(index));
        Launch launch(game.composition.content, saves);
        launch.engine.LoadScene(index);
        const InjectionRegistry& services = MonoDI::Instance(launch.ActiveScene())->Registry();
        auto count = [&]<typename T>() {
            // typeid compares the exact dynamic type, so an object of a derived class would not
            // count. Null references are skipped before the dereference.
            return std::count_if(services.begin(), services.end(),
                                 [](const Ref<Object>& s) { return s && typeid(*s.Get()) == typeid(T); });
        };
        // T appears in no parameter, so it cannot be deduced and has to be named through
        // operator().
        EXPECT_EQ(count.operator()<MoneySystem>(), 1);
        EXPECT_EQ(count.operator()<TimeManager>(), 1);
    }
}

TEST_F(MetaScenario, ThePurseCarriesOverFromSceneToScene) {
    saves.SetInt("PlayerMoney", 120);
    Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(1);
    auto* money = launch.ActiveScene().FindObjectOfType<MoneySystem>();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->PlayerMoney(), 120);
    ASSERT_TRUE(money->Decrement(20));

    launch.engine.LoadScene(2);
    // Looked up again because the first pointer is to scene 1's object. The 120 seeded minus the
    // 20 spent must read as 100 here.
    money = launch.ActiveScene().FindObjectOfType<MoneySystem>();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->PlayerMoney(), 100);
}

// Whatever the game stores must be a catalogued key, or its default and meaning are unknown.
TEST_F(MetaScenario, AFirstLaunchStoresOnlyCataloguedKeys) {
    Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(0);
    launch.Seconds(1.0f);
    ASSERT_TRUE(launch.Press("ConsentCanvas/Container/Panel/Accept"));
    launch.Seconds(1.0f);
    ASSERT_EQ(launch.ActiveIndex(), 2);
    ASSERT_FALSE(saves.AllEntries().empty());
    for (const PreferenceEntry& entry : saves.AllEntries()) {
        const PrefKeyInfo* row = PrefsKeys::Lookup(entry.key);
        ASSERT_NE(row, nullptr) << entry.key;
        EXPECT_EQ(std::holds_alternative<std::string>(entry.value), row->type == PrefType::String) << entry.key;
    }
}

} // namespace
} // namespace holdout::flowtest

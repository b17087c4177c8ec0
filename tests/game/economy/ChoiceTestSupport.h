/*
 * Support for tests of the card choice: it makes offers in memory, builds a hero with weapon
 * mounts and a panel of cards in code, and plays finger input against them. The offers are made
 * first, since MakePanel hands their plain pointers to the controller; Request then asks for a
 * choice, and Shown or CardPoints tells what can be picked. The component pointers in the fixture
 * are null until MakeHero or MakePanel has run.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/CardPicker.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"
#include "game/economy/Choice.h"
#include "game/economy/ChoiceController.h"
#include "game/economy/UpgradesHandler.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::choicetest {

// Offers made in code; the fixture keeps them alive for the scene's lifetime.
struct Offers {
    // The texts are derived from the id, so an offer called "x" has the sprite "x_icon", the
    // caption "x text" and the explanation "x explained". Offers other than weapons also get an
    // UpgradeConfig with default values, which a test can change through Values.
    ChoiceConfig& Add(const std::string& id, UpgradeType type, UpgradePriority priority = UpgradePriority::Low,
                      WeaponType weapon = WeaponType::AK47) {
        auto config = std::make_unique<ChoiceConfig>();
        config->id = id;
        config->upgradeType = type;
        config->UpgradePriority = priority;
        config->upgradeSprite = id + "_icon";
        config->upgradeText = id + " text";
        config->upgradeExplanation = id + " explained";
        config->weaponType = weapon;
        if (type != UpgradeType::Weapon) {
            auto values = std::make_unique<UpgradeConfig>();
            // Taken before the move below; moving the unique_ptr changes the owner but not the
            // address.
            config->upgradeConfig = values.get();
            values_.push_back(std::move(values));
        }
        configs.push_back(std::move(config));
        return *configs.back();
    }
    // The enum value is used as an index into the names, so these must stand in the enum's order,
    // starting from zero.
    ChoiceConfig& Weapon(WeaponType type) {
        return Add(std::string("weapon.") + std::string(EnumNames<WeaponType>::Names[static_cast<int>(type)]),
                   UpgradeType::Weapon, UpgradePriority::Low, type);
    }
    // The values of an offer made here, to tune them.
    UpgradeConfig& Values(const ChoiceConfig& config) {
        // Found by address, so an offer made elsewhere, or a weapon offer, for which no values are
        // made here, ends in the exception.
        for (auto& values : values_) {
            if (values.get() == config.upgradeConfig) {
                return *values;
            }
        }
        throw std::logic_error("no values for " + config.id);
    }
    std::vector<const ChoiceConfig*> All() const {
        std::vector<const ChoiceConfig*> all;
        for (const auto& config : configs) {
            all.push_back(config.get());
        }
        return all;
    }

    // Held through unique_ptr so that references returned by Add, and pointers given to the
    // controller, stay valid when the vector grows.
    std::vector<std::unique_ptr<ChoiceConfig>> configs;
    std::vector<std::unique_ptr<UpgradeConfig>> values_;
};

// A stage corner with the hero's fighting handler and the card panel, both built in code: the hero's
// left mount takes only the pistol it gets at start (so it is full from then on), the right mount, when
// asked for, takes `rightTypes`. The panel is a canvas with three cards in a row and the explanation line.
class ChoiceFixture : public combattest::CombatFixture {
protected:
    ChoiceFixture() { engine.AddInputSource(finger); }
    // The finger is a member of this class and is destroyed before the base's engine, so it has to
    // be taken out of the engine first.
    ~ChoiceFixture() override { engine.RemoveInputSource(finger); }

    void MakeHero(std::vector<WeaponType> rightTypes = {}) {
        Scene& scene = ActiveScene();
        GameObject& go = scene.CreateUnderConstruction("Hero", nullptr);
        std::vector<Ref<ShootingModule>> modules;
        modules.push_back(&Module({.types = {WeaponType::Pistol}}, Vec3(-0.4f, 1.2f, 0.3f), &go.GetTransform()));
        if (!rightTypes.empty()) {
            modules.push_back(&Module({.types = rightTypes}, Vec3(0.4f, 1.2f, 0.3f), &go.GetTransform()));
        }
        attack = &go.AddComponent<AttackHandler>();
        attack->SetShootingModules(modules);
        std::vector<TemplateRef> prefabs;
        // Each type names a template with "Recorder" in front, such as RecorderPistol.
        for (const char* type : {"Pistol", "AK47", "Uzi", "GrenadeLauncher", "Shotgun", "P90", "Arbalet"}) {
            prefabs.push_back(Template(std::string("Recorder") + type));
        }
        attack->SetWeaponsPrefabs(prefabs);
        scene.FinishConstruction({&go});
        Frames(2); // the pistol is mounted one frame after start
    }

    void MakePanel(std::vector<const ChoiceConfig*> list, int cardCount = 3) {
        Scene& scene = ActiveScene();
        GameObject& root = scene.CreateUnderConstruction("ChoiceCanvas", nullptr);
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>().SetSortOrder(5);
        GameObject& panel = Box("Panel", root, {0.0f, 0.0f}, {540.0f, 960.0f});
        auto& panelGroup = panel.AddComponent<CanvasGroup>();
        for (int i = 0; i < cardCount; ++i) {
            // Cards are 160 wide and start 175 apart, at x = 10, 185 and 360, so the third ends at
            // 520, inside the 540 wide panel. A fourth would start at 535 and run past the edge.
            GameObject& card = Box("Card" + std::to_string(i + 1), panel,
                                   {10.0f + 175.0f * static_cast<float>(i), 350.0f}, {160.0f, 250.0f});
            card.AddComponent<Image>();
            card.AddComponent<Button>();
            GameObject& icon = Box("Icon", card, {25.0f, 20.0f}, {110.0f, 110.0f});
            auto& iconImage = icon.AddComponent<Image>();
            // The icon and the caption lie on top of the card; with raycasts off, a tap on them
            // reaches the card and its button.
            iconImage.SetRaycastTarget(false);
            GameObject& caption = Box("Caption", card, {8.0f, 150.0f}, {144.0f, 90.0f});
            auto& text = caption.AddComponent<Text>();
            text.SetRaycastTarget(false);
            card.AddComponent<Choice>().SetParts(&iconImage, &text);
        }
        GameObject& explanation = Box("Explanation", root, {20.0f, 200.0f}, {500.0f, 64.0f});
        auto& explanationGroup = explanation.AddComponent<CanvasGroup>();
        auto& explanationText = explanation.AddComponent<Text>();
        explanationText.SetRaycastTarget(false);
        controller = &root.AddComponent<ChoiceController>();
        // The list and the panel parts are set before FinishConstruction, so the controller
        // already has them when it starts.
        controller->SetUpgradesList(std::move(list));
        controller->SetPanel(&panelGroup, &explanationGroup, &explanationText);
        handler = &root.AddComponent<UpgradesHandler>();
        scene.FinishConstruction({&root});
        Frames(1);
    }

    // Everything heard on the bus from now on.
    template <typename Signal> std::shared_ptr<std::vector<Signal>> Hear() {
        // Owned jointly by the caller and the subscription, so signals still have somewhere to go
        // if the caller drops its copy.
        auto heard = std::make_shared<std::vector<Signal>>();
        // The first call makes the owner of the subscriptions, and later calls for other signals
        // share it.
        if (!_probe) {
            _probe = &ActiveScene().CreateGameObject("Probe").AddComponent<combattest::TickDriver>();
        }
        Bus().Sub<Signal>(*_probe.Get(), [heard](const Signal& signal) { heard->push_back(signal); });
        return heard;
    }

    void Request() { Bus().Fire(ShowChoiceUI{.value = true, .includeWeapons = true}); }
    std::vector<const ChoiceConfig*> Shown() const {
        std::vector<const ChoiceConfig*> shown;
        for (const Ref<Choice>& card : controller->Cards()) {
            // Leaves out cards that are missing, inactive or not clickable, so the result can be
            // shorter than the row and its indexes need not match the cards' positions.
            if (card && card->GetGameObject().ActiveInHierarchy() && card->CanClick()) {
                shown.push_back(card->Config());
            }
        }
        return shown;
    }
    UiSystem& Ui() { return *engine.GetSystem<UiSystem>(); }
    std::vector<Vec2> CardPoints() { return CardPicker::TappableCards(ActiveScene(), Ui()); }

    // A finger down at `from`, moved to `to` and lifted there, a frame for each step.
    void Swipe(Vec2 from, Vec2 to) {
        // Each step is queued just before its own frame, so press, move and release arrive in
        // three separate frames. The points are captured by value because the callbacks run later.
        finger.Add([from](Input& input) { input.PointerDown(from); });
        Frames(1);
        finger.Add([to](Input& input) { input.PointerMove(to); });
        Frames(1);
        finger.Add([to](Input& input) { input.PointerUp(to); });
        Frames(1);
    }
    // A swipe of no length: it still sends a move between press and release and takes three
    // frames.
    void TapAt(Vec2 point) { Swipe(point, point); }

    test::NextFrameInput finger;
    AttackHandler* attack = nullptr;
    ChoiceController* controller = nullptr;
    UpgradesHandler* handler = nullptr;
    Offers offers;

private:
    // Both anchors and the pivot are at (0, 0), so the position is measured from that one corner
    // of the parent and the size delta is the full size. The object is still under construction
    // when returned, so the caller can add components before finishing the root.
    GameObject& Box(const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size) {
        GameObject& go = ActiveScene().CreateUnderConstruction(name, &parent.GetTransform());
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition(topLeft);
        rect.SetSizeDelta(size);
        return go;
    }

    Ref<combattest::TickDriver> _probe;
};

} // namespace holdout::choicetest

/*
 * Declares the messages that menu, loot box and inventory code exchange as plain records. Each one
 * names ISignal as its Signal and gives its fields defaults, so a sender fills in only what
 * differs. A record without fields carries nothing but its type, so a listener must get the state
 * it needs elsewhere.
 */
#pragma once

#include <string>

#include "framework/signals/ISignal.h"
#include "game/base/Item.h"
#include "game/base/ItemRarity.h"
#include "game/base/ItemType.h"
#include "game/base/MenuID.h"

namespace holdout {

// Main menu, loot boxes and inventory. Pictures are named as the UI images name them.

struct UpdateMoneyView {
    using Signal = ISignal;
    int count = 0;
};

struct TriggerBoxOpen {
    using Signal = ISignal;
    bool Show = false;
    std::string Name{};
    ItemRarity Rarity{};
    std::string ClosedBox{};
    std::string OpenBox{};
    std::string GainedObject{};
};

struct OnCollectedItemFromBox {
    using Signal = ISignal;
};

struct ShowEquipableObjectData {
    using Signal = ISignal;
    // The record holds its own Item, not a pointer, so a sender can build one on the spot.
    Item item{};
    int upgradeStage = 0;
    bool isEquipped = false;
    bool show = false;
    // Open the panel without its animation.
    bool isFixed = false;
};

struct RedrawAssets {
    using Signal = ISignal;
};

struct PreviewSkin {
    using Signal = ISignal;
    int skinID = 0;
    int price = 0;
};

struct ShowSkinProperties {
    using Signal = ISignal;
    int SkinID = 0;
};

struct UpdateOverallProperties {
    using Signal = ISignal;
};

struct SwitchInventoryMenus {
    using Signal = ISignal;
    bool ShowInventory = false;
};

struct ShowMainMenuNavigationButtons {
    using Signal = ISignal;
    // The two flags are independent and both start false, so a sender must set each one it wants.
    bool show = false;
    bool showOnlyBack = false;
};

struct ShowTargetMenu {
    using Signal = ISignal;
    MenuID menuID{};
};

struct ShowHero {
    using Signal = ISignal;
    bool value = false;
};

struct EquipItem {
    using Signal = ISignal;
    ItemType itemType{};
    std::string icon{};
};

struct TriggerParticlesInUI {
    using Signal = ISignal;
};

} // namespace holdout

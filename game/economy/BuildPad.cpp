/*
 * Connects the hero's backpack to a pad: entering the trigger starts spending, each unit paid
 * arrives at OnUnitPaid, and leaving stops it. Derived pads supply the spent count and the price,
 * which UpdateView turns into label and bar. The payment path does not call UpdateView itself, so
 * a derived pad has to call it when either number changes.
 */
#include "game/economy/BuildPad.h"

#include <string>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void BuildPad::Describe(TypeBuilder<BuildPad>& t) {
    t.Field("_resourceCount", &BuildPad::_resourceCount);
    t.Field("_resourceText", &BuildPad::_resourceText);
    t.Field("_fillImage", &BuildPad::_fillImage);
    t.Field("_fillUiImage", &BuildPad::_fillUiImage);
}

void BuildPad::OnSyncStart() {
    UpdateView();
}

ResourcesController* BuildPad::HeroBackpack(Collider& other) {
    // Trigger volumes are ignored; only a solid collider with a ResourcesController on the same
    // object counts as the hero.
    if (other.IsTrigger()) {
        return nullptr;
    }
    return other.GetGameObject().GetComponent<ResourcesController>();
}

void BuildPad::OnTriggerEnter(Collider& other) {
    ResourcesController* backpack = HeroBackpack(other);
    if (backpack == nullptr || !AcceptsHero(*backpack)) {
        return;
    }
    // Not cleared on exit, so Backpack() keeps naming the last accepted hero.
    _backpack = backpack;
    // The payout outlives nothing of the pad's: a unit for a pad destroyed meanwhile is dropped.
    Ref<BuildPad> self(this);
    backpack->SpendResources(
        true,
        [self] {
            if (self) {
                self->OnUnitPaid();
            }
        },
        GetTransform().Position());
}

void BuildPad::OnTriggerExit(Collider& other) {
    ResourcesController* backpack = HeroBackpack(other);
    if (backpack == nullptr) {
        return;
    }
    // What was paid stays on the pad.
    backpack->SpendResources(false, {}, Vec3(0.0f));
}

void BuildPad::UpdateView() {
    const int price = Price();
    const int spent = SpentCount();
    // With 3 of 12 paid this is 0.25; the casts matter, as integer division would give 0. A price
    // of zero shows an empty bar instead of dividing by it.
    const float fill = price > 0 ? static_cast<float>(spent) / static_cast<float>(price) : 0.0f;
    _labelText = std::to_string(spent) + "/" + std::to_string(price);
    if (WorldLabel* label = _resourceCount.Get()) {
        label->SetText(_labelText);
    }
    if (Text* text = _resourceText.Get()) {
        text->SetText(_labelText);
    }
    // Stops the previous bar tween, so two of them never write the fill at once. The new one
    // starts from the fill shown now, so quick payments do not make the bar jump.
    _fill.Kill();
    if (WorldBar* bar = _fillImage.Get()) {
        Ref<WorldBar> target(bar);
        _fill = Tweens::Float(GetEngine(), *bar, bar->BarFill(), fill, FillSeconds, [target](float value) {
                    if (target) {
                        target->SetFill(value);
                    }
                }).SetEase(Ease::Linear);
    }
    if (Image* image = _fillUiImage.Get()) {
        UiTweens::Fill(*image, fill, FillSeconds).SetEase(Ease::Linear);
    }
}

} // namespace holdout

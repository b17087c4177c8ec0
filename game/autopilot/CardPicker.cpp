/*
 * Finds the upgrade cards that a tap would hit at this moment. It takes the controller's cards,
 * looks up where each is drawn and keeps a centre only if a hit test there lands on that card. The
 * result can be empty while a choice is waiting, so callers should look again later.
 */
#include "game/autopilot/CardPicker.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/Choice.h"
#include "game/economy/ChoiceController.h"

namespace holdout {

bool CardPicker::ChoiceWaiting(Scene& scene) {
    const ChoiceController* controller = scene.FindObjectOfType<ChoiceController>();
    return controller != nullptr && controller->ChoosingNow();
}

std::vector<Vec2> CardPicker::TappableCards(Scene& scene, const UiSystem& ui) {
    std::vector<Vec2> points;
    const ChoiceController* controller = scene.FindObjectOfType<ChoiceController>();
    if (controller == nullptr || !controller->ChoosingNow()) {
        return points;
    }
    for (const Ref<Choice>& card : controller->Cards()) {
        const Choice* choice = card.Get();
        if (choice == nullptr || !choice->CanClick() || !choice->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        const GameObject& object = choice->GetGameObject();
        std::optional<Vec2> centre;
        // The drawn rectangle is found by matching the card's own object, and the last match wins.
        // A card that draws nothing has no centre and is skipped.
        ui.Walk([&](const UiDrawItem& item) {
            if (item.object == &object) {
                centre = item.rect.Center();
            }
        });
        if (!centre) {
            continue;
        }
        // Only a card the finger would actually land on: nothing drawn over it, the panel visible.
        const GameObject* hit = ui.HitTest(*centre);
        // A hit on a child of the card, such as a label, counts as the card itself.
        if (hit == nullptr || (hit != &object && !hit->GetTransform().IsChildOf(object.GetTransform()))) {
            continue;
        }
        points.push_back(*centre);
    }
    return points;
}

} // namespace holdout

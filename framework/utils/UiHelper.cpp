/*
 * Answers pointer queries by asking the engine's UI system, which is looked up on each call.
 * Without that system the list is empty and both tests are false.
 */
#include "framework/utils/UiHelper.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace holdout {

std::vector<GameObject*> UiHelper::RaycastMouse(const Engine& engine) {
    std::vector<GameObject*> hits;
    if (const auto* ui = engine.GetSystem<UiSystem>()) {
        // A null hit is not added, so callers never receive a null entry.
        if (GameObject* hit = ui->HitTest(engine.GetInput().PointerPosition())) {
            hits.push_back(hit);
        }
    }
    return hits;
}

bool UiHelper::IsOnUi(const Engine& engine) {
    const auto* ui = engine.GetSystem<UiSystem>();
    return ui != nullptr && ui->IsPointerOverUI();
}

bool UiHelper::IsOnUi(const Engine& engine, const GameObject& object) {
    const auto* ui = engine.GetSystem<UiSystem>();
    return ui != nullptr && ui->IsPointerOver(object);
}

} // namespace holdout

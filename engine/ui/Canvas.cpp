#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace holdout {

float Canvas::ScaleFactor() const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) {
        return _constantScale > 0.0f ? _constantScale : 1.0f;
    }
    // A minimised window reports a zero size; keep the scale finite and positive.
    const Vec2 screen = glm::max(ScreenSize(), Vec2{1.0f, 1.0f});
    const Vec2 reference = glm::max(_referenceResolution, Vec2{1.0f, 1.0f});
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(math::Lerp(logWidth, logHeight, match));
}

Vec2 Canvas::ScreenSize() const {
    return GetEngine().GetInput().ScreenSize();
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        const auto* outer = t->GetGameObject().GetComponent<Canvas>();
        if (outer != nullptr && !outer->Enabled()) {
            return false;
        }
    }
    return true;
}

// Registration is one way: the UI system skips canvases that are not shown and forgets destroyed ones.
void Canvas::OnEnable() {
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->RegisterCanvas(*this);
    }
}

} // namespace holdout

/*
 * Plays a warning circle from its first fill to its removal. FillImage scales the inner disc from
 * 0 to 1 and books Shrink, which scales the whole object to 0 and destroys it. Without tweens the
 * disc is full at once, and without the wait service the object is destroyed on a timer.
 */
#include "game/enemies/BossDamageArea.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/waits/WaitSystem.h"

namespace holdout {

void BossDamageArea::DescribeInjection(InjectionTable<BossDamageArea>& t) {
    t.In(&BossDamageArea::_waitSystem);
}

void BossDamageArea::Describe(TypeBuilder<BossDamageArea>& t) {
    t.Field("_fillImage", &BossDamageArea::_fillImage).Required();
}

void BossDamageArea::FillImage() {
    const bool tweens = GetEngine().GetSystem<TweenManager>() != nullptr;
    if (_fillImage) {
        _fillImage->SetLocalScale(Vec3(0.0f));
        if (tweens) {
            Tweens::Scale(GetEngine(), *_fillImage, 1.0f, FillSeconds).SetEase(Ease::Linear);
        } else {
            _fillImage->SetLocalScale(Vec3(1.0f));
        }
    }
    // Shrink starts 1 + 0.5 = 1.5 s in and takes 1 s, so with tweens the circle goes at 2.5 s, the
    // same sum the other branch uses.
    if (_waitSystem) {
        _waitSystem->WaitRoutine(FillSeconds + HoldSeconds, *this, &BossDamageArea::Shrink);
    } else {
        // Without the delayed-call service the circle still goes, at the time it would have gone.
        GetScene().Destroy(GetGameObject(), FillSeconds + HoldSeconds + ShrinkSeconds);
    }
}

void BossDamageArea::Shrink() {
    if (GetEngine().GetSystem<TweenManager>() == nullptr) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    // Held as a Ref because the circle may be gone before the tween completes.
    Ref<GameObject> circle(&GetGameObject());
    Tweens::Scale(GetEngine(), GetTransform(), 0.0f, ShrinkSeconds).SetEase(Ease::Linear).OnComplete([circle] {
        if (circle) {
            circle->GetScene().Destroy(*circle);
        }
    });
}

} // namespace holdout

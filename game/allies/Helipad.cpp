/*
 * Plays the pad's reveal as a one-way sequence. Start-up records the label group's resting place
 * and colours, hides it and turns the pad collider off. EnableHelipad, reached from the CallHeli
 * signal or the developer key, starts the fade, fill and descent tweens, and the end of the
 * descent enables the collider and sends the helicopter. OnSyncStart has to come before
 * EnableHelipad, since the tweens work from the values it records. Tween callbacks run after the
 * call that made them has returned, so they hold a Ref and test it before use.
 */
#include "game/allies/Helipad.h"

#include <fmt/format.h>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"
#include "framework/utils/HapticHandler.h"
#include "game/allies/Helicopter.h"
#include "game/base/DeveloperKey.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {

void Helipad::DescribeInjection(InjectionTable<Helipad>& t) {
    t.Sub(&Helipad::OnCallHeli);
}

void Helipad::Describe(TypeBuilder<Helipad>& t) {
    t.Field("_helicopter", &Helipad::_helicopter).Required();
    t.Field("_canvasHolder", &Helipad::_canvasHolder).Required();
    t.Field("_fillImage", &Helipad::_fillImage);
    t.Field("_resourceView", &Helipad::_resourceView);
    t.Field("_hImage", &Helipad::_hImage);
    t.Field("_onCreateParticle", &Helipad::_onCreateParticle);
    t.Field("_initialPrice", &Helipad::_initialPrice).Min(0.0);
    t.Field("_currentResourcesSpentCount", &Helipad::_currentResourcesSpentCount).Min(0.0);
    t.Field("_collider", &Helipad::_collider).Required();
    t.Field("_callKey", &Helipad::_callKey);
    t.Check(
        [](Helipad& pad, BuildContext& context) { return developerkey::CheckName(pad._callKey, "_callKey", context); });
}

void Helipad::OnSyncStart() {
    _callKeyResolved = developerkey::Resolve(_callKey);
    // Must come before SetLabelAlpha: that method walks the lists filled here, so with empty lists
    // nothing would be hidden, and the colours have to be read while they are still the ones
    // content set.
    CollectLabels();
    if (Transform* holder = _canvasHolder.Get()) {
        // The resting place is saved before the lift because the descent tween ends on it: a label
        // set at local height 2 waits at 12 and comes back to 2.
        _labelLocalPosition = holder->LocalPosition();
        holder->SetLocalPosition(_labelLocalPosition + Vec3(0.0f, LabelLift, 0.0f));
    }
    SetLabelAlpha(0.0f);
    if (Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

// The counter and fill bar may sit outside the canvas holder, so they are added by hand after the
// children. Inside it they would turn up twice, which the two lambdas prevent by comparing
// pointers.
void Helipad::CollectLabels() {
    _labels.clear();
    _bars.clear();
    auto addLabel = [this](WorldLabel* label) {
        for (const FadedLabel& known : _labels) {
            if (known.label.Get() == label) {
                return;
            }
        }
        _labels.push_back(FadedLabel{.label = Ref<WorldLabel>(label), .color = label->GetColor()});
    };
    auto addBar = [this](WorldBar* bar) {
        for (const Ref<WorldBar>& known : _bars) {
            if (known.Get() == bar) {
                return;
            }
        }
        _bars.emplace_back(bar);
    };
    if (Transform* holder = _canvasHolder.Get()) {
        for (WorldLabel* label : holder->GetGameObject().GetComponentsInChildren<WorldLabel>(true)) {
            addLabel(label);
        }
        for (WorldBar* bar : holder->GetGameObject().GetComponentsInChildren<WorldBar>(true)) {
            addBar(bar);
        }
    }
    if (WorldLabel* label = _resourceView.Get()) {
        addLabel(label);
    }
    if (WorldBar* bar = _fillImage.Get()) {
        addBar(bar);
    }
}

void Helipad::SetLabelAlpha(float alpha) {
    for (const FadedLabel& faded : _labels) {
        if (WorldLabel* label = faded.label.Get()) {
            // Scales the recorded colour, not the label's current one, so calls on successive
            // frames do not compound. A label recorded with alpha 0.8 shows 0.4 at half fade and
            // returns to exactly 0.8 at the end.
            Color color = faded.color;
            color.a *= alpha;
            label->SetColor(color);
        }
    }
    // A bar has no colour of its own to fade; it shows once the text is half in. A pad that costs
    // nothing has nothing to count, so its own counter and fill bar stay out of the way.
    const bool counted = ShowsCounter();
    if (WorldLabel* label = _resourceView.Get()) {
        label->SetVisible(counted);
    }
    for (const Ref<WorldBar>& ref : _bars) {
        if (WorldBar* bar = ref.Get()) {
            // The price test applies to the pad's own fill bar alone; other bars under the holder
            // appear at half fade even on a free pad.
            bar->SetShown(alpha >= 0.5f && (counted || bar != _fillImage.Get()));
        }
    }
}

std::string Helipad::LabelText() const {
    return fmt::format("{}/{}", _currentResourcesSpentCount, _initialPrice);
}

void Helipad::Update() {
    if (developerkey::WentDown(GetInput(), _callKeyResolved)) {
        EnableHelipad();
    }
}

void Helipad::OnCallHeli(const CallHeli& /*signal*/) {
    EnableHelipad();
}

void Helipad::EnableHelipad() {
    if (_enabled) {
        return;
    }
    // Set before any tween starts, so a signal and a key press close together cannot run the
    // sequence twice.
    _enabled = true;
    Engine& engine = GetEngine();

    if (WorldLabel* label = _resourceView.Get()) {
        label->SetText(LabelText());
    }
    if (WorldBar* bar = _fillImage.Get()) {
        // A pad with no price reads empty rather than dividing by nothing.
        const float fill = _initialPrice > 0
                               ? static_cast<float>(_currentResourcesSpentCount) / static_cast<float>(_initialPrice)
                               : 0.0f;
        // The bar moves from whatever fill it has now to the computed share: 25 spent of 100 ends
        // at 0.25. The casts above matter, as whole-number division would give 0 there.
        const float from = bar->BarFill();
        Tweens::Float(engine, *bar, from, fill, FillSeconds, [ref = Ref<WorldBar>(bar)](float value) {
            if (WorldBar* b = ref.Get()) {
                b->SetFill(value);
            }
        });
    }

    // The fade and the descent share a duration and a linear ease, so the label is fully opaque
    // just as it settles.
    Tweens::Float(engine, *this, 0.0f, 1.0f, LabelShowSeconds, [self = Ref<Helipad>(this)](float alpha) {
        if (Helipad* pad = self.Get()) {
            pad->SetLabelAlpha(alpha);
        }
    }).SetEase(Ease::Linear);

    // Shared by both branches below, so a pad without a holder still sends its helicopter. In that
    // case it happens at once, inside this call, while the fade is still at its beginning.
    auto whenDown = [self = Ref<Helipad>(this)] {
        if (Helipad* pad = self.Get()) {
            pad->OnLabelDown();
        }
    };
    if (Transform* holder = _canvasHolder.Get()) {
        Tweens::LocalMove(engine, *holder, _labelLocalPosition, LabelShowSeconds)
            .SetEase(Ease::Linear)
            .OnComplete(whenDown);
    } else {
        whenDown();
    }
}

void Helipad::OnLabelDown() {
    if (Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
    if (ParticleEmitter* particle = _onCreateParticle.Get()) {
        particle->Play();
    }
    HapticHandler::SmallHaptic(GetEngine());
    DispatchHelicopter();
}

void Helipad::DispatchHelicopter() {
    HapticHandler::SuccessHaptic(GetEngine());
    // A missing helicopter is logged and the mark is still lit, so the pad finishes its show
    // either way.
    if (Helicopter* helicopter = _helicopter.Get()) {
        helicopter->StartMovement();
    } else {
        Log::Error("Helipad '{}' has no helicopter to send", GetGameObject().Name());
    }
    // The mark is drawn with several shapes (the H's strokes), all on the mark's object.
    if (ShapeRenderer* mark = _hImage.Get()) {
        for (ShapeRenderer* stroke : mark->GetGameObject().GetComponents<ShapeRenderer>()) {
            // Each stroke fades from its own colour, so strokes that start out different reach
            // HMarkLit together. Alpha is part of the blend, so a faint stroke also ends fully
            // opaque.
            Tweens::Color(GetEngine(), *stroke, stroke->GetColor(), HMarkLit, HMarkSeconds,
                          [ref = Ref<ShapeRenderer>(stroke)](const Color& color) {
                              if (ShapeRenderer* m = ref.Get()) {
                                  m->SetColor(color);
                              }
                          });
        }
    }
}

} // namespace holdout

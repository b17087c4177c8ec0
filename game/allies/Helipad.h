#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class Helicopter;
class ParticleEmitter;
class ShapeRenderer;
class Transform;
class WorldBar;
class WorldLabel;
struct CallHeli;

// The pad the escape helicopter lands on. It stays out of the way until the boss falls: its floating
// label waits invisible and lifted out of sight, and the pad takes no contacts. Once called it drops
// the label into place, fading it in, and when the label is down it sends the helicopter and lights its
// H mark. Nothing pays into the helipad, so its label reads no spending against its price.
class Helipad : public InjectedMono {
    HOLDOUT_INJECTED(Helipad, InjectedMono)

public:
    // Fixed rules of the helipad's show, not tuning.
    static constexpr float LabelLift = 10.0f;
    static constexpr float LabelShowSeconds = 0.5f;
    static constexpr float FillSeconds = 0.1f;
    static constexpr float HMarkSeconds = 1.0f;
    static constexpr Color HMarkLit{1.0f, 1.0f, 1.0f, 1.0f};

    static void DescribeInjection(InjectionTable<Helipad>& t);
    static void Describe(TypeBuilder<Helipad>& t);

    // Shows the helipad and, once its label is in place, dispatches the helicopter. Later calls do
    // nothing: the helicopter comes once.
    void EnableHelipad();
    bool IsEnabled() const { return _enabled; }
    // The label's "{spent}/{price}" text.
    std::string LabelText() const;
    // Whether the label and fill bar count spending at all: a helipad that costs nothing shows neither.
    bool ShowsCounter() const { return _initialPrice > 0; }

    void Update() override;

    // Editor values, for a helipad built in code; set before it wakes.
    void SetHelicopter(Ref<Helicopter> helicopter) { _helicopter = helicopter; }
    void SetCanvasHolder(Ref<Transform> holder) { _canvasHolder = holder; }
    void SetPadCollider(Ref<Collider> collider) { _collider = collider; }
    void SetCallKey(std::string key) { _callKey = std::move(key); }
    void SetLabel(Ref<WorldLabel> label) { _resourceView = label; }
    void SetFillBar(Ref<WorldBar> bar) { _fillImage = bar; }
    void SetHMark(Ref<ShapeRenderer> mark) { _hImage = mark; }
    void SetPrice(int price) { _initialPrice = price; }

protected:
    void OnSyncStart() override;

private:
    void OnCallHeli(const CallHeli& signal);
    void OnLabelDown();
    void DispatchHelicopter();
    // 0 hides the label group, 1 shows it as content set it.
    void SetLabelAlpha(float alpha);
    void CollectLabels();

    Ref<Helicopter> _helicopter;
    Ref<Transform> _canvasHolder;
    Ref<WorldBar> _fillImage;
    Ref<WorldLabel> _resourceView;
    Ref<ShapeRenderer> _hImage;
    Ref<ParticleEmitter> _onCreateParticle;
    int _initialPrice = 0;
    int _currentResourcesSpentCount = 0;
    Ref<Collider> _collider;
    // Developer shortcut (a key name as input scripts write it; empty for none).
    std::string _callKey = "F";
    std::optional<Key> _callKeyResolved;

    Vec3 _labelLocalPosition{0.0f};
    // The label group's texts and bars with the colours content gave them, for the fade.
    struct FadedLabel {
        Ref<WorldLabel> label;
        Color color;
    };
    std::vector<FadedLabel> _labels;
    std::vector<Ref<WorldBar>> _bars;
    bool _enabled = false;
};

} // namespace holdout

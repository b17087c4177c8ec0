#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class Image;
class ResourcesController;
class Text;
class WorldBar;
class WorldLabel;

// What both kinds of build pad share: the hero's backpack pays into the pad while the hero stands on
// its trigger, and a fill bar with a "spent/price" label shows how far the current price is paid.
class BuildPad : public InjectedMono {
    HOLDOUT_INJECTED(BuildPad, InjectedMono)

public:
    // The design tweens the fill bar to the paid share in 0.1 s.
    static constexpr float FillSeconds = 0.1f;

    static void Describe(TypeBuilder<BuildPad>& t);

    // Tweens the bar to spent/price and writes "{spent}/{price}".
    void UpdateView();
    virtual int SpentCount() const = 0;
    virtual int Price() const = 0;
    // The label text the pad shows now.
    const std::string& LabelText() const { return _labelText; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Editor values, for a pad built in code; set before it wakes.
    void SetViews(Ref<WorldLabel> label, Ref<WorldBar> bar) {
        _resourceCount = label;
        _fillImage = bar;
    }

protected:
    void OnSyncStart() override;
    // The hero stepped on: false to ignore it (a finished one-shot pad).
    virtual bool AcceptsHero(ResourcesController& /*backpack*/) { return true; }
    // One unit left the hero for this pad.
    virtual void OnUnitPaid() = 0;
    ResourcesController* Backpack() const { return _backpack.Get(); }

private:
    static ResourcesController* HeroBackpack(Collider& other);

    Ref<WorldLabel> _resourceCount;
    Ref<Text> _resourceText;
    Ref<WorldBar> _fillImage;
    Ref<Image> _fillUiImage;
    Ref<ResourcesController> _backpack;
    TweenHandle _fill{};
    std::string _labelText;
};

} // namespace holdout

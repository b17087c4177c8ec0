#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Button;
class CanvasGroup;
class Image;
class Text;
struct ShowRewardAfterInter;

// The bonus screen after a watched interstitial: "x<count>" and a claim button that closes it. The bonus
// itself is granted by the backpack; this screen only shows it and pauses the stage while it is up.
class RewardAfterInterView : public InjectedMono {
    HOLDOUT_INJECTED(RewardAfterInterView, InjectedMono)

public:
    // Fixed by the design: the screen fades in and out in 0.5 s.
    static constexpr float FadeSeconds = 0.5f;

    static void DescribeInjection(InjectionTable<RewardAfterInterView>& t);
    static void Describe(TypeBuilder<RewardAfterInterView>& t);

    bool IsShown() const { return _shown; }

protected:
    void OnSyncStart() override;

private:
    void OnShow(ShowRewardAfterInter signal);

    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> _image;
    Ref<Button> _claimButton;
    Ref<Text> _countText;
    bool _shown = false;
};

} // namespace holdout

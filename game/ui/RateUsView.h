#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class AnalyticsHandler;
class Button;
class CanvasGroup;
class Star;
struct OpenRateUs;

// The rate-the-game dialog the wave director opens once. The player picks a star, then confirms; the top
// rating sends them to the store page. Any answer, the no-thanks button included, is remembered under
// "RateUs" so the dialog is never offered again.
class RateUsView : public InjectedMono {
    HOLDOUT_INJECTED(RateUsView, InjectedMono)

public:
    // Fixed by the design: the dialog fades in 1 s, and the top rating reported is 5.
    static constexpr float FadeSeconds = 1.0f;
    static constexpr int TopRating = 5;

    static void DescribeInjection(InjectionTable<RateUsView>& t);
    static void Describe(TypeBuilder<RateUsView>& t);

    void ClickedOnStar(Star& star);

protected:
    void OnSyncStart() override;

private:
    void OnOpen(OpenRateUs signal);
    void Answer(int rating);
    void NoThanks();

    Ref<CanvasGroup> _canvasGroup;
    Ref<AnalyticsHandler> _analyticsHandler;

    std::string _androidURL;
    // Kept for content that names it; the store page opened is `_androidURL`.
    std::string _iosURL;
    std::vector<Ref<Star>> _stars;
    std::string _checkedStar;
    std::string _uncheckedStar;
    Ref<Button> _rateUsButton;
    Ref<Button> _noThanksButton;
};

} // namespace holdout

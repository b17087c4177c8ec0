#pragma once

#include <functional>
#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/base/IGDPRCanvas.h"

namespace holdout {

class Button;
class CanvasGroup;

// The privacy consent screen of the start-up scene. It only shows and hides itself; the start-up scene
// decides what accepting means. A plain behaviour: it needs nothing from the scene's container.
class GDPRCanvas final : public Behaviour, public IGDPRCanvas {
public:
    // Fixed by the design: the prompt fades in and out in 0.2 s.
    static constexpr float FadeSeconds = 0.2f;

    static void Describe(TypeBuilder<GDPRCanvas>& t);

    // Fades the screen in and makes Accept call `onClickedAccept` (and nothing else it called before).
    void ShowContainer(std::function<void()> onClickedAccept) override;
    // Fades the screen out and calls `onHide` once it is gone.
    void HideContainer(std::function<void()> onHide) override;

    // The two policy buttons open their addresses in the system browser.
    void Start() override;

private:
    Ref<CanvasGroup> _container;
    Ref<Button> _termsOfService;
    Ref<Button> _privacyPolicy;
    Ref<Button> _accept;
    std::string _termsOfServiceURL;
    std::string _privacyPolicyURL;
};

} // namespace holdout

/*
 * Fades a consent prompt in and out and routes its buttons. The two policy buttons are wired once
 * in Start, while Accept is rewired by every ShowContainer call, so the latest caller decides what
 * accepting does. Container and buttons are tested before use, so an incomplete layout loses only
 * what hangs on the absent piece.
 */
#include "game/ui/GDPRCanvas.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace holdout {

void GDPRCanvas::Describe(TypeBuilder<GDPRCanvas>& t) {
    t.Field("_container", &GDPRCanvas::_container);
    t.Field("_termsOfService", &GDPRCanvas::_termsOfService);
    t.Field("_privacyPolicy", &GDPRCanvas::_privacyPolicy);
    t.Field("_accept", &GDPRCanvas::_accept);
    t.Field("_termsOfServiceURL", &GDPRCanvas::_termsOfServiceURL);
    t.Field("_privacyPolicyURL", &GDPRCanvas::_privacyPolicyURL);
}

void GDPRCanvas::Start() {
    if (_privacyPolicy) {
        // The address is read when the button is pressed, not when the listener is added.
        _privacyPolicy->AddListener([this] { IUrlOpener::Open(GetEngine(), _privacyPolicyURL); }, this);
    }
    if (_termsOfService) {
        _termsOfService->AddListener([this] { IUrlOpener::Open(GetEngine(), _termsOfServiceURL); }, this);
    }
}

void GDPRCanvas::ShowContainer(std::function<void()> onClickedAccept) {
    if (_container) {
        UiTweens::Fade(*_container, 1.0f, FadeSeconds);
    } else {
        Log::Error("GDPRCanvas on '{}' has no _container to show", GetGameObject().Name());
    }
    if (_accept) {
        // Clearing first keeps a second show from stacking callbacks; an empty `onClickedAccept`
        // leaves Accept with no listener at all.
        _accept->RemoveAllListeners();
        if (onClickedAccept) {
            _accept->AddListener(std::move(onClickedAccept), this);
        }
    }
}

void GDPRCanvas::HideContainer(std::function<void()> onHide) {
    if (!_container) {
        // Nothing to fade: what waits for the screen to be gone may go on at once.
        if (onHide) {
            onHide();
        }
        return;
    }
    TweenHandle fade = UiTweens::Fade(*_container, 0.0f, FadeSeconds);
    if (onHide) {
        fade.OnComplete(std::move(onHide));
    }
}

} // namespace holdout

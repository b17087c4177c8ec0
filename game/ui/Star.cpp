/*
 * Start caches the image beside the star and hooks the button, whose press passes this star to the
 * rating dialog; picture reads and writes both go through the cached image.
 */
#include "game/ui/Star.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/RateUsView.h"

namespace holdout {
namespace {
// Sprite() returns a reference, so its fallback needs storage that outlives the call.
const std::string NoSprite;
} // namespace

void Star::Describe(TypeBuilder<Star>& t) {
    t.Field("_rateUsView", &Star::_rateUsView).Required();
}

void Star::Start() {
    // Fills _image early, since the const Sprite() doesn't look it up.
    OwnImage();
    if (auto* button = GetGameObject().GetComponent<Button>()) {
        button->AddListener(
            [this] {
                if (_rateUsView) {
                    _rateUsView->ClickedOnStar(*this);
                }
            },
            this);
    }
}

Image* Star::OwnImage() {
    if (!_image) {
        _image = GetGameObject().GetComponent<Image>();
    }
    return _image.Get();
}

void Star::SetupSprite(const std::string& sprite) {
    if (Image* image = OwnImage()) {
        image->SetPicture(sprite);
    }
}

const std::string& Star::Sprite() const {
    return _image ? _image->Picture() : NoSprite;
}

} // namespace holdout

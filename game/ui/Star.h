#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace holdout {

class Image;
class RateUsView;

// One star of the rating dialog. Pressing its button hands it to the dialog, which lights the stars up
// to it. A plain behaviour: the dialog it belongs to is named in content.
class Star : public Behaviour {
public:
    static void Describe(TypeBuilder<Star>& t);

    // Shows `sprite` (a picture name) on the star's image.
    void SetupSprite(const std::string& sprite);
    const std::string& Sprite() const;

    void Start() override;

private:
    Image* OwnImage();

    Ref<RateUsView> _rateUsView;
    Ref<Image> _image;
};

} // namespace holdout

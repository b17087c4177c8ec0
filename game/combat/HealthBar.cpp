/*
 * Keeps a value and a maximum and shows their ratio as a fill between 0 and 1. The methods that
 * change the pair, except SaveFullHealth, then push the ratio into the optional image's x scale.
 * Separately, each physics tick turns the bar toward the camera looked up in Start.
 */
#include "game/combat/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace holdout {

void HealthBar::Describe(TypeBuilder<HealthBar>& t) {
    t.Field("_maxValue", &HealthBar::_maxValue).Min(0.0);
    t.Field("_value", &HealthBar::_value).Min(0.0);
    t.Field("_shown", &HealthBar::_shown);
    t.Field("_verticalOffset", &HealthBar::_verticalOffset).Range(-100.0, 100.0);
    t.Field("_lookAt", &HealthBar::_lookAt);
    t.Field("_imageTransform", &HealthBar::_imageTransform);
}

void HealthBar::SetMaxValue(float v) {
    _maxValue = std::max(v, 0.0f);
    _value = _maxValue;
    RefreshImage();
}

void HealthBar::UpdateValue(float v) {
    _value = std::clamp(v, 0.0f, _maxValue);
    RefreshImage();
}

// Rescales the value so that the fill survives the new maximum: 50 of 100, saved with 200, becomes
// 100 of 200. From a maximum of zero the fill is 0, so the bar stays empty until the next update.
void HealthBar::SaveFullHealth(float value) {
    const float shown = Fill();
    _maxValue = std::max(value, 0.0f);
    _value = shown * _maxValue;
}

void HealthBar::UpdateHealthBar(float health) {
    // Healing to 120 on a maximum of 100 makes 120 the full value, so a later drop to 60 shows
    // half.
    if (health > _maxValue) {
        _maxValue = health;
    }
    // NaN counts as nothing left rather than poisoning the fill.
    _value = health > 0.0f ? health : 0.0f;
    RefreshImage();
}

float HealthBar::Fill() const {
    return _maxValue > 0.0f ? std::clamp(_value / _maxValue, 0.0f, 1.0f) : 0.0f;
}

void HealthBar::SetImageTransform(Ref<Transform> image) {
    _imageTransform = image;
    RefreshImage();
}

void HealthBar::RefreshImage() {
    if (Transform* image = _imageTransform.Get()) {
        const Vec3 scale = image->LocalScale();
        image->SetLocalScale(Vec3(Fill(), scale.y, scale.z));
    }
}

void HealthBar::Start() {
    if (const Camera* camera = Camera::Main(GetScene())) {
        _camera = Ref<Transform>(&camera->GetTransform());
    }
}

void HealthBar::FixedUpdate() {
    if (!_lookAt) {
        return;
    }
    const Transform* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    Transform& own = GetTransform();
    // What LookAt(camera position) would do, without working both positions out a second time.
    const Vec3 toCamera = camera->Position() - own.Position();
    // With the bar practically at the camera's position there is no direction to look along, so
    // the old rotation stays.
    if (glm::dot(toCamera, toCamera) > 1e-8f) {
        own.SetRotation(math::LookRotation(toCamera, math::Up));
    }
}

} // namespace holdout

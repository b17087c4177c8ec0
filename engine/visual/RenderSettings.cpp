/*
 * Exposes the scene's look to content under string keys, and turns the stored sun rotation into a
 * direction on demand. Limits on fog distances, shadow strength and tile size are declared with
 * the keys; the class's own setters check nothing.
 */
#include "engine/visual/RenderSettings.h"
#include "engine/content/TypeBuilder.h"

#include "engine/core/Scene.h"

namespace holdout {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Field("skyColor", &RenderSettings::_skyColor);
    t.Field("sunRotation", &RenderSettings::_sunRotation);
    t.Field("sunColor", &RenderSettings::_sunColor);
    t.Field("ambientColor", &RenderSettings::_ambientColor);
    t.Field("fogColor", &RenderSettings::_fogColor);
    t.Field("fogStart", &RenderSettings::_fogStart).Min(0.0);
    t.Field("fogEnd", &RenderSettings::_fogEnd).Min(0.0);
    t.Field("shadowStrength", &RenderSettings::_shadowStrength).Range(0.0, 1.0);
    t.Field("drawGround", &RenderSettings::_drawGround);
    t.Field("groundColor", &RenderSettings::_groundColor);
    t.Field("groundAltColor", &RenderSettings::_groundAltColor);
    t.Field("groundTile", &RenderSettings::_groundTile).Min(0.0);
    t.Field("groundSize", &RenderSettings::_groundSize);
    t.Field("groundCenter", &RenderSettings::_groundCenter);
}

// Rotates the forward axis by the Euler angles, so a zero rotation gives math::Forward.
// Normalising keeps rounding in the rotation from changing the length.
Vec3 RenderSettings::SunDirection() const {
    return glm::normalize(math::FromEuler(_sunRotation) * math::Forward);
}

// Asks the scene anew on each call and keeps no pointer between calls.
RenderSettings* RenderSettings::Find(const Scene& scene) {
    return scene.FindObjectOfType<RenderSettings>();
}

} // namespace holdout

/*
 * Holds the vertex and fragment shader sources for solid shapes, round sprites and trail ribbons.
 * Each vertex stage passes its world position on, and the matching fragment stage measures fog
 * from it per pixel, so the camera position and the fog range must be set for all three programs.
 * Shapes and sprites take per-instance data as attributes, while ribbon vertices arrive already in
 * world space.
 */
#pragma once

// GLSL of the 3D pass. Every program fogs linearly with distance from the camera towards the sky.
namespace holdout::shaders {

// The model matrix arrives as four column attributes. Normals go through the inverse transpose,
// because a shape scaled unevenly would otherwise get normals that are no longer perpendicular to
// its surface. A zero scale on any axis leaves that inverse undefined.
inline constexpr const char* ShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

// vParams.x blends towards white, y above 0.5 turns lighting on, and z above 0 is the side of a
// checker cell. With z = 2, the point x = 3, z = 1 falls in cells 1 and 0, whose odd sum picks
// uAltColor. uSunDirection points away from the sun and must have unit length. Fog comes last, so
// it covers a white flash too: with uFog = (20, 60), a distance of 30 gives 0.25. The max keeps an
// empty fog range from dividing by zero.
inline constexpr const char* ShapeFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec4 uSunColor;
uniform vec4 uAmbient;
uniform vec4 uFogColor;
uniform vec2 uFog;
uniform vec4 uAltColor;
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
    if (vParams.z > 0.0) {
        vec2 cell = floor(vWorld.xz / vParams.z);
        if (mod(cell.x + cell.y, 2.0) > 0.5) base = uAltColor.rgb;
    }
    vec3 lit = base;
    if (vParams.y > 0.5) {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, -uSunDirection), 0.0);
        float sky = 0.5 + 0.5 * n.y;
        lit = base * (uAmbient.rgb * (0.6 + 0.4 * sky) + uSunColor.rgb * sun * 0.75);
    }
    lit = mix(lit, vec3(1.0), clamp(vParams.x, 0.0, 1.0));
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor.rgb, fog), vColor.a);
}
)";

// Soft round spots: particles facing the camera (mode 0) or blob shadows lying on the ground (mode 1).
inline constexpr const char* SpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform int uMode;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 right = uMode == 0 ? uRight : vec3(1.0, 0.0, 0.0);
    vec3 up = uMode == 0 ? uUp : vec3(0.0, 0.0, 1.0);
    vec3 world = aCentreSize.xyz + (right * aCorner.x + up * aCorner.y) * aCentreSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Corners at 0.5 land on r = 1, so the size is the spot's diameter. Particles fade their colour
// into the fog and keep their alpha. Shadows keep their colour and lose alpha instead, since a
// shadow tinted like the fog would show as a pale patch: at fog 0.25 it keeps 0.75 of its
// strength.
inline constexpr const char* SpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFog;
uniform int uMode;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    float soft = uMode == 0 ? 1.0 - smoothstep(0.7, 1.0, r) : 1.0 - smoothstep(0.2, 1.0, r);
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vec3 rgb = uMode == 0 ? mix(vColor.rgb, uFogColor.rgb, fog) : vColor.rgb;
    fragColor = vec4(rgb, vColor.a * soft * (1.0 - fog * float(uMode)));
}
)";

// Trails: coloured triangles built on the CPU each frame.
inline constexpr const char* RibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Ribbons take no lighting; fog changes only their colour, so the alpha given on the CPU still
// decides how a trail fades.
inline constexpr const char* RibbonFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a);
}
)";

} // namespace holdout::shaders

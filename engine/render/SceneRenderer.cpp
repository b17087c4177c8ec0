/*
 * Turns a scene into GL draws in two stages. The Collect methods first fill per-frame lists: shape
 * instances batched by mesh, the ground, blob shadows, ribbon triangles and particle sprites. Draw
 * then uploads and draws them in a fixed order of ground, shadows, shapes, ribbons and particles,
 * switching blending and depth writes between passes. The lists are members that Draw empties
 * before collecting, so nothing carries over from the frame before.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/ShapePose.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/TrailRenderer.h"

namespace holdout {
namespace {

// Blob shadows lift off the ground by this much so they never fight it for depth.
constexpr float ShadowLift = 0.02f;
// A body this far above the ground casts no shadow any more.
constexpr float ShadowFadeHeight = 8.0f;

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Whether a sphere around a shape may be in view: culling only drops what is surely outside.
bool SphereVisible(const Frustum& frustum, const Vec3& centre, float radius) {
    // Distances count as positive on the inner side, so a sphere of radius 0.5 whose centre is 0.4
    // outside a plane is kept, and at 0.6 it is dropped.
    return std::all_of(frustum.Planes().begin(), frustum.Planes().end(),
                       [&](const Frustum::Plane& p) { return p.Distance(centre) >= -radius; });
}

// The first three columns are the scaled axes, so this is half the diagonal of the transformed
// unit cube: scales 2, 1 and 2 give 0.5 * 3 = 1.5. It presumes the axes stay perpendicular.
float BoundingRadius(const Mat4& model) {
    const float x = glm::length(Vec3(model[0]));
    const float y = glm::length(Vec3(model[1]));
    const float z = glm::length(Vec3(model[2]));
    return 0.5f * std::sqrt(x * x + y * y + z * z);
}

struct PoseOf {
    PoseKind kind = PoseKind::Still;
    float phase = 0.0f;
};

// Without an active animator the defaults apply, so the shape is posed as Still at phase 0.
PoseOf ReadPose(const GameObject& object) {
    const Animator* animator = object.GetComponentInParent<Animator>();
    if (animator == nullptr || !animator->IsActiveAndEnabled()) {
        return {};
    }
    const AnimatorStateInfo state = animator->CurrentState(0);
    return {ShapePose::Classify(state.name), state.Phase()};
}

} // namespace

SceneRenderer::SceneRenderer()
    : _shapeProgram(std::make_unique<GlProgram>("shape", shaders::ShapeVertex, shaders::ShapeFragment)),
      _spriteProgram(std::make_unique<GlProgram>("sprite", shaders::SpriteVertex, shaders::SpriteFragment)),
      _ribbonProgram(std::make_unique<GlProgram>("ribbon", shaders::RibbonVertex, shaders::RibbonFragment)) {
    // Two triangles of a unit square, six corners of two floats each; DrawSprites relies on that
    // count.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &_spriteVao);
    glGenBuffers(1, &_spriteCorners);
    glGenBuffers(1, &_spriteInstances);
    glBindVertexArray(_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteInstances);
    glEnableVertexAttribArray(1);
    // A Sprite is read as two Vec4s back to back, position with size in w and then colour, each
    // advancing once per instance. The struct must keep that layout.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), reinterpret_cast<void*>(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &_ribbonVao);
    glGenBuffers(1, &_ribbonVertices);
    glBindVertexArray(_ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, _ribbonVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The colour has to follow the position directly, with no padding between them.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &_spriteCorners);
    glDeleteBuffers(1, &_spriteInstances);
    glDeleteVertexArrays(1, &_spriteVao);
    glDeleteBuffers(1, &_ribbonVertices);
    glDeleteVertexArrays(1, &_ribbonVao);
}

void SceneRenderer::Draw(const Engine& engine, const Scene& scene, Camera* camera, Vec2 pixels) {
    const RenderSettings* settings = RenderSettings::Find(scene);
    const Color sky = settings != nullptr ? settings->SkyColor() : Color{0.62f, 0.74f, 0.86f, 1.0f};
    glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so with writes off the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reset before the early return, so a frame without a camera reports no shapes.
    _drawnShapes = 0;
    if (camera == nullptr) {
        return;
    }

    for (auto& batch : _batches) {
        batch.clear();
    }
    _ground.clear();
    _shadows.clear();
    _particles.clear();
    _ribbons.clear();
    CollectShapes(engine, scene, *camera, settings);
    CollectTrails(scene, *camera);
    CollectParticles(engine);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes do not all wind the same way: the plane and the top caps are clockwise seen from
    // above, box and sphere faces counter-clockwise from outside. Culling either side would lose
    // some of them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    _shapeProgram->Use();
    // Uniform values stay with the program, so binding it again after the shadow pass needs no
    // second setup.
    SetCommonUniforms(*_shapeProgram, *camera, settings);
    if (settings != nullptr) {
        _shapeProgram->Set("uSunDirection", settings->SunDirection());
        _shapeProgram->Set("uSunColor", settings->SunColor());
        _shapeProgram->Set("uAmbient", settings->AmbientColor());
        _shapeProgram->Set("uAltColor", settings->GroundAltColor());
    } else {
        // uAltColor is not set here because without settings no ground is collected, and AddShape
        // leaves the tile size at 0.
        _shapeProgram->Set("uSunDirection", glm::normalize(Vec3{0.3f, -1.0f, 0.5f}));
        _shapeProgram->Set("uSunColor", Color{1.0f, 0.96f, 0.88f, 1.0f});
        _shapeProgram->Set("uAmbient", Color{0.45f, 0.48f, 0.55f, 1.0f});
    }
    _meshes.DrawInstanced(MeshId::Plane, _ground);

    // Shadows lie on the ground and under everything that stands on it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows float slightly above the ground; if they wrote depth, a shape lying lower than that
    // lift would be hidden behind them.
    glDepthMask(GL_FALSE);
    DrawSprites(_shadows, 1, *camera, settings);
    glDepthMask(GL_TRUE);

    // Opaque shapes first; see-through ones after, without writing depth.
    _shapeProgram->Use();
    glDisable(GL_BLEND);
    for (int mesh = 0; mesh < MeshCount; ++mesh) {
        _meshes.DrawInstanced(static_cast<MeshId>(mesh), _batches[static_cast<std::size_t>(mesh)]);
    }

    glEnable(GL_BLEND);
    // Ribbons and particles are still tested against the opaque shapes, but do not hide one
    // another through the depth buffer.
    glDepthMask(GL_FALSE);
    DrawRibbons(*camera, settings);
    DrawSprites(_particles, 0, *camera, settings);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::CollectShapes(const Engine& engine, const Scene& scene, const Camera& camera,
                                  const RenderSettings* settings) {
    const Frustum frustum = camera.GetFrustum();
    const double now = engine.GetTime().UnscaledTimeSinceStart();
    const float groundY = settings != nullptr ? settings->GroundCenter().y : 0.0f;
    const float shadowStrength = settings != nullptr ? settings->ShadowStrength() : 0.45f;

    if (settings != nullptr && settings->DrawGround()) {
        const Vec2 size = settings->GroundSize();
        ShapeInstance ground;
        ground.model = glm::scale(glm::translate(Mat4(1.0f), settings->GroundCenter()), Vec3{size.x, 1.0f, size.y});
        ground.color = ToVec4(settings->GroundColor());
        ground.params = {0.0f, 1.0f, settings->GroundTile(), 0.0f};
        _ground.push_back(ground);
    }

    // State of the object whose parts are being visited. An object's shapes must arrive one after
    // another, since returning to an earlier object would start a new footprint and add a second
    // shadow.
    const GameObject* current = nullptr;
    PoseOf pose;
    Mat4 objectMatrix(1.0f);
    float footprint = 0.0f;
    // Adds one shadow for the finished object, paler and smaller with height. At 2 above the
    // ground, fade is 0.75, so a footprint of 0.5 gives a width of 1.0 * 0.925 and the default
    // strength 0.45 drops to about 0.34. From 8 upwards there is none.
    auto flushShadow = [&]() {
        if (current == nullptr || footprint <= 0.0f) {
            return;
        }
        const Vec3 at = current->GetTransform().Position();
        const float height = std::max(0.0f, at.y - groundY);
        const float fade = 1.0f - std::min(height / ShadowFadeHeight, 1.0f);
        if (fade > 0.0f) {
            _shadows.push_back(
                {Vec4{at.x, groundY + ShadowLift, at.z, footprint * 2.0f * (1.0f - 0.3f * (1.0f - fade))},
                 Vec4{0.0f, 0.0f, 0.0f, shadowStrength * fade}});
        }
    };

    for (const ShapeRenderer* shape : scene.FindObjectsOfType<ShapeRenderer>()) {
        if (!shape->Visible()) {
            continue;
        }
        const GameObject& object = shape->GetGameObject();
        if (&object != current) {
            // Has to run before current and footprint are overwritten, as it reads both.
            flushShadow();
            current = &object;
            footprint = 0.0f;
            pose = ReadPose(object);
            objectMatrix = object.GetTransform().LocalToWorldMatrix() * ShapePose::BodyMatrix(pose.kind, pose.phase);
        }
        // Applied right to left: the part's own placement, then the body pose, then the object's
        // transform.
        const Mat4 model = objectMatrix * ShapePose::PartMatrix(*shape, pose.kind, pose.phase, now);
        // Parts dropped here never reach the footprint, so an object with no part in view adds no
        // shadow.
        if (!SphereVisible(frustum, Vec3(model[3]), BoundingRadius(model))) {
            continue;
        }
        if (shape->CastShadow() && shape->Shape() != PrimitiveShape::Plane) {
            const Vec3 scale = object.GetTransform().LossyScale();
            const Vec3 size = shape->Size() * scale;
            // Keeps the widest reach of any part: half its larger horizontal size plus half its
            // horizontal offset, so a width of 1 at offset 0.4 counts as 0.7.
            footprint = std::max(footprint, 0.5f * std::max(size.x, size.z) +
                                                0.5f * glm::length(Vec2{shape->Offset().x, shape->Offset().z}));
        }
        AddShape(*shape, model, ShapePose::FlashFor(pose.kind, pose.phase, shape->FlashAmount(now)));
    }
    // The last object has no successor to trigger its shadow.
    flushShadow();
}

void SceneRenderer::AddShape(const ShapeRenderer& shape, const Mat4& model, float flash) {
    ShapeInstance instance;
    instance.color = ToVec4(shape.GetColor());
    instance.params = {flash, shape.Lit() ? 1.0f : 0.0f, 0.0f, 0.0f};
    // Counts shapes, not instances: a capsule adds up to three instances but counts once.
    ++_drawnShapes;
    auto add = [&](MeshId mesh, const Mat4& m) {
        instance.model = m;
        _batches[static_cast<std::size_t>(mesh)].push_back(instance);
    };
    switch (shape.Shape()) {
    case PrimitiveShape::Box:
        add(MeshId::Box, model);
        break;
    case PrimitiveShape::Sphere:
        add(MeshId::Sphere, model);
        break;
    case PrimitiveShape::Cylinder:
        add(MeshId::Cylinder, model);
        break;
    case PrimitiveShape::Cone:
        add(MeshId::Cone, model);
        break;
    case PrimitiveShape::Plane:
        add(MeshId::Plane, model);
        break;
    case PrimitiveShape::Capsule: {
        // A cylinder between two half-spheres whose diameter is the capsule's width.
        const Vec3 size = shape.Size();
        // Height of one rounded end as a fraction of the model's height. A size of 1 by 2 by 1
        // gives 0.25: the cylinder takes the middle half, and spheres squashed to 0.5 sit at -0.25
        // and 0.25. A height of zero skips the division.
        const float cap = size.y > 0.0f ? std::min(0.5f, 0.5f * std::max(size.x, size.z) / size.y) : 0.5f;
        // At 0.5 the ends fill the whole height, leaving no room for a cylinder, and both spheres
        // coincide at the centre.
        if (cap < 0.5f) {
            add(MeshId::Cylinder, glm::scale(model, Vec3{1.0f, 1.0f - 2.0f * cap, 1.0f}));
        }
        for (const float end : {-1.0f, 1.0f}) {
            const Mat4 at = glm::translate(model, Vec3{0.0f, end * (0.5f - cap), 0.0f});
            add(MeshId::Sphere, glm::scale(at, Vec3{1.0f, 2.0f * cap, 1.0f}));
        }
        break;
    }
    }
}

void SceneRenderer::CollectTrails(const Scene& scene, const Camera& camera) {
    const Vec3 eye = camera.GetTransform().Position();
    const double now = scene.GetEngine().GetTime().TimeSinceStart();
    for (const TrailRenderer* trail : scene.FindObjectsOfType<TrailRenderer>()) {
        if (!trail->IsActiveAndEnabled() || trail->Points().size() < 2) {
            continue;
        }
        const auto& points = trail->Points();
        std::vector<RibbonVertex> edge;
        edge.reserve(points.size() * 2);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec3 p = points[i].position;
            // The last point has no next one, so it reuses the direction of the segment before it;
            // the check for two points keeps i - 1 valid.
            const Vec3 along = i + 1 < points.size() ? points[i + 1].position - p : p - points[i - 1].position;
            // Perpendicular to both the trail and the view direction, which turns the ribbon's
            // flat side to the camera.
            Vec3 side = glm::cross(along, eye - p);
            const float length = glm::length(side);
            // The cross product vanishes when points coincide or the trail runs straight at the
            // eye; a fixed axis then avoids dividing by zero.
            side = length > 1e-6f ? side / length : Vec3{1.0f, 0.0f, 0.0f};
            const float age = trail->AgeFraction(points[i], now);
            // Tapers to nothing with age: width 0.4 at age 0.25 gives 0.15 to each side.
            const float half = 0.5f * trail->Width() * (1.0f - age);
            const Vec4 color = ToVec4(math::Lerp(trail->StartColor(), trail->EndColor(), age));
            edge.push_back({p - side * half, color});
            edge.push_back({p + side * half, color});
        }
        // Each neighbouring pair of points becomes two separate triangles, so three points give 12
        // vertices. Separate triangles let all trails share one draw without being joined
        // together.
        for (std::size_t i = 0; i + 3 < edge.size(); i += 2) {
            _ribbons.insert(_ribbons.end(), {edge[i], edge[i + 1], edge[i + 3], edge[i], edge[i + 3], edge[i + 2]});
        }
    }
}

void SceneRenderer::CollectParticles(const Engine& engine) {
    const ParticleSystem* particles = engine.GetSystem<ParticleSystem>();
    if (particles == nullptr) {
        return;
    }
    particles->Walk([this](const ParticleEmitter& emitter) {
        for (const Particle& p : emitter.Particles()) {
            _particles.push_back({Vec4{p.position, p.size}, ToVec4(p.color)});
        }
    });
}

void SceneRenderer::SetCommonUniforms(const GlProgram& program, const Camera& camera,
                                      const RenderSettings* settings) const {
    program.Set("uViewProjection", camera.ViewProjection());
    program.Set("uCameraPosition", camera.GetTransform().Position());
    if (settings != nullptr) {
        program.Set("uFogColor", settings->FogColor());
        // glUniform2f writes to the program in use, so callers must bind the program they pass
        // before calling this.
        glUniform2f(program.Location("uFog"), settings->FogStart(), settings->FogEnd());
    } else {
        // Same colour as the default sky in Draw, so distant shapes can fade into the background.
        program.Set("uFogColor", Color{0.62f, 0.74f, 0.86f, 1.0f});
        glUniform2f(program.Location("uFog"), 30.0f, 90.0f);
    }
}

void SceneRenderer::DrawSprites(const std::vector<Sprite>& sprites, int mode, const Camera& camera,
                                const RenderSettings* settings) {
    if (sprites.empty()) {
        return;
    }
    _spriteProgram->Use();
    SetCommonUniforms(*_spriteProgram, camera, settings);
    _spriteProgram->Set("uMode", mode);
    _spriteProgram->Set("uRight", camera.GetTransform().Right());
    _spriteProgram->Set("uUp", camera.GetTransform().Up());
    glBindVertexArray(_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteInstances);
    // Shadows and particles share this buffer within a frame; new storage for each call keeps the
    // first draw's data intact.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(Sprite)), sprites.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    glBindVertexArray(0);
}

void SceneRenderer::DrawRibbons(const Camera& camera, const RenderSettings* settings) {
    if (_ribbons.empty()) {
        return;
    }
    _ribbonProgram->Use();
    SetCommonUniforms(*_ribbonProgram, camera, settings);
    glBindVertexArray(_ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, _ribbonVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ribbons.size() * sizeof(RibbonVertex)), _ribbons.data(),
                 GL_STREAM_DRAW);
    // Vertices are already in world space and listed per triangle, so one plain draw covers all
    // trails.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_ribbons.size()));
    glBindVertexArray(0);
}

} // namespace holdout

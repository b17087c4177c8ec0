#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshLibrary.h"

namespace holdout {

class Camera;
class Engine;
class GlProgram;
class RenderSettings;
class Scene;
class ShapeRenderer;

// The 3D pass: sky, ground, every shape of the scene posed by its animator, blob shadows under them,
// trails and particles, seen through the scene's main camera. Needs a current GL 3.3 context for its
// whole life.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer of `pixels` size. Without a camera only the sky is drawn.
    void Draw(const Engine& engine, const Scene& scene, Camera* camera, Vec2 pixels);

    // Shapes drawn by the last Draw (after culling), for tests and the frame-rate display.
    int DrawnShapes() const { return _drawnShapes; }

private:
    struct Sprite {
        Vec4 centreSize;
        Vec4 color;
    };
    struct RibbonVertex {
        Vec3 position;
        Vec4 color;
    };

    void CollectShapes(const Engine& engine, const Scene& scene, const Camera& camera, const RenderSettings* settings);
    void AddShape(const ShapeRenderer& shape, const Mat4& model, float flash);
    void CollectTrails(const Scene& scene, const Camera& camera);
    void CollectParticles(const Engine& engine);
    void SetCommonUniforms(const GlProgram& program, const Camera& camera, const RenderSettings* settings) const;
    void DrawSprites(const std::vector<Sprite>& sprites, int mode, const Camera& camera,
                     const RenderSettings* settings);
    void DrawRibbons(const Camera& camera, const RenderSettings* settings);

    MeshLibrary _meshes;
    std::unique_ptr<GlProgram> _shapeProgram;
    std::unique_ptr<GlProgram> _spriteProgram;
    std::unique_ptr<GlProgram> _ribbonProgram;
    unsigned _spriteVao = 0;
    unsigned _spriteCorners = 0;
    unsigned _spriteInstances = 0;
    unsigned _ribbonVao = 0;
    unsigned _ribbonVertices = 0;

    std::array<std::vector<ShapeInstance>, MeshCount> _batches;
    std::vector<ShapeInstance> _ground;
    std::vector<Sprite> _shadows;
    std::vector<Sprite> _particles;
    std::vector<RibbonVertex> _ribbons;
    int _drawnShapes = 0;
};

} // namespace holdout

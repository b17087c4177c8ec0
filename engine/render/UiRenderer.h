#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.h"

struct ImDrawList;
struct SDL_Window;

namespace holdout {

class Camera;
class Engine;
class Scene;
class UiFont;
class WorldBar;
struct Rect;
struct UiDrawItem;

// Draws the screen's 2D layer with Dear ImGui draw lists, on top of the 3D pass: world-space bars and
// labels projected through the camera, then the UI model (canvases, groups, images, labels, buttons,
// scroll views and the floating joystick) exactly as the UI system walks it. Owns the ImGui context and
// its SDL2 and OpenGL3 backends; ImGui's own widgets and input are not used, the UI model routes the
// pointer itself.
class UiRenderer {
public:
    UiRenderer(SDL_Window* window, void* glContext);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `screen` is the window in the same pixels as the pointer (and the camera's pixel size).
    void Draw(const Engine& engine, const Scene* scene, const Camera* camera, Vec2 screen);

    // Labels drawn in the last frame, for tests.
    int DrawnLabels() const { return _drawnLabels; }
    const UiFont& Font() const { return *_font; }

private:
    void RequireGlyphs(const Engine& engine, const Scene* scene);
    void DrawWorldOverlays(ImDrawList& list, const Scene& scene, const Camera& camera, float uiScale);
    // `barTop` is the screen point at the middle of the bar's top edge.
    void DrawCaption(ImDrawList& list, const WorldBar& bar, Vec2 barTop, float uiScale);
    void DrawItem(ImDrawList& list, const UiDrawItem& item);
    void DrawImage(ImDrawList& list, const UiDrawItem& item);
    void DrawText(ImDrawList& list, const Rect& rect, std::string_view text, float size, const Color& color,
                  Vec2 alignment, bool wrap);
    void DrawJoystick(ImDrawList& list, const UiDrawItem& item);

    std::unique_ptr<UiFont> _font;
    int _drawnLabels = 0;
};

} // namespace holdout

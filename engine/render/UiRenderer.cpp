/*
 * Turns the scene's world bars, labels and UI items into shapes on one ImGui background draw list,
 * then renders that list through the OpenGL3 backend. Each Draw first gathers the characters the
 * frame will need, because the font atlas can only be rebuilt outside an ImGui frame; then it adds
 * world overlays and, after them, the UI items. Shapes land in the order they are added, so the UI
 * covers the overlays. World sizes are multiplied by a scale taken from the screen size, while UI
 * items arrive with their own rectangle, scale and alpha.
 */
#include "engine/render/UiRenderer.h"

#include "engine/render/DriverSetUp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/PictureIcons.h"
#include "engine/render/UiFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/IWorldBar.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"

namespace holdout {
namespace {

// The phone the layouts and world overlays are sized for.
constexpr Vec2 ReferenceScreen{540.0f, 960.0f};

// `alpha` fades the colour's own alpha: 0.6 with an `alpha` of 0.5 packs as 0.3.
ImU32 ToU32(const Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

ImVec2 ToIm(Vec2 v) {
    return {v.x, v.y};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The same blend a canvas that matches width and height half and half uses.
float UiScaleFor(Vec2 screen) {
    // The geometric mean of both ratios: 1080x1920 gives sqrt(2 * 2) = 2, and 1080x960 gives
    // sqrt(2 * 1), about 1.41.
    return std::sqrt((screen.x / ReferenceScreen.x) * (screen.y / ReferenceScreen.y));
}

// A pie of `fill` of the circle in `rect`, from the fill origin, for radial fills (cooldowns, timers).
void RadialFill(ImDrawList& list, const Rect& rect, const Image& image, ImU32 col) {
    const float fill = image.FillAmount();
    if (fill <= 0.0f) {
        return;
    }
    const ImVec2 c = ToIm(rect.Center());
    // Half the longer side times slightly more than the square root of 2, so the arc passes beyond
    // the corners; the clip below trims the pie to the rectangle.
    const float radius = 0.5f * std::max(rect.Width(), rect.Height()) * 1.42f;
    const float pi = std::numbers::pi_v<float>;
    // Origins: 0 top, 1 right, 2 bottom, 3 left; screen angles grow clockwise from +x.
    const float start = -pi / 2.0f + static_cast<float>(image.FillOrigin()) * pi / 2.0f;
    // With origin 0, a fill of 0.25 clockwise runs from -pi/2 to 0, the quarter between top and
    // right. Counter-clockwise only flips the sign.
    const float sweep = 2.0f * pi * fill * (image.FillClockwise() ? 1.0f : -1.0f);
    list.PushClipRect(ToIm(rect.min), ToIm(rect.max), true);
    list.PathLineTo(c);
    list.PathArcTo(c, radius, start, start + sweep, std::max(8, static_cast<int>(64 * fill)));
    list.PathFillConvex(col);
    list.PopClipRect();
}

} // namespace

UiRenderer::UiRenderer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files into the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // The guard lasts to the end of the constructor, so it covers both backends and the making of
    // the font.
    const DriverSetUp driverSetUp;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    _font = std::make_unique<UiFont>();
}

UiRenderer::~UiRenderer() {
    // Members are destroyed after this body, when the ImGui context would be gone, so the font is
    // released by hand first. The backends follow, since they keep their state in the context
    // destroyed last.
    _font.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Has to run before ImGui::NewFrame, as the rebuild at the end replaces the atlas the frame draws
// from. Without a scene there is no text to draw, so nothing is asked for.
void UiRenderer::RequireGlyphs(const Engine& engine, const Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (const auto* ui = engine.GetSystem<UiSystem>()) {
        ui->Walk([this](const UiDrawItem& item) {
            if (item.text != nullptr) {
                _font->Require(item.text->GetText());
            }
        });
    }
    // Visible is not checked, so a hidden label's characters are already in the atlas when it
    // appears.
    for (const WorldLabel* label : scene->FindObjectsOfType<WorldLabel>()) {
        _font->Require(label->GetText());
    }
    for (const WorldBar* bar : scene->FindObjectsOfType<WorldBar>()) {
        _font->Require(bar->Caption());
    }
    _font->RebuildIfNeeded();
}

void UiRenderer::Draw(const Engine& engine, const Scene* scene, const Camera* camera, Vec2 screen) {
    RequireGlyphs(engine, scene);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer belongs to the UI model; what the SDL backend would report is of no use here, and the
    // window's size is what the UI was laid out for.
    ImGui::GetIO().DisplaySize = ToIm(screen);
    // NewFrame reads DisplaySize, so the override has to come after the SDL backend's own
    // NewFrame, which writes that field too.
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    _drawnLabels = 0;
    if (scene != nullptr && camera != nullptr) {
        DrawWorldOverlays(list, *scene, *camera, UiScaleFor(screen));
    }
    if (scene != nullptr) {
        if (const auto* ui = engine.GetSystem<UiSystem>()) {
            ui->Walk([&](const UiDrawItem& item) { DrawItem(list, item); });
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawWorldOverlays(ImDrawList& list, const Scene& scene, const Camera& camera, float uiScale) {
    for (const IWorldBar* bar : scene.FindObjectsOfType<IWorldBar>()) {
        // IWorldBar is only an interface, so the object carrying the bar is reached by casting
        // across to Component.
        const auto* component = dynamic_cast<const Component*>(bar);
        if (component == nullptr || !bar->BarShown()) {
            continue;
        }
        const GameObject& object = component->GetGameObject();
        const auto* style = object.GetComponent<WorldBar>();
        // With a WorldBar and a health bar on one object, the WorldBar is skipped here and the
        // health bar is drawn in its own turn, using the WorldBar's size, colours and caption. The
        // WorldBar gives way even if the other component says it is not shown. Alone, it draws
        // itself.
        if (style == bar) {
            // A plain WorldBar gives way to a component that supplies the value (a health bar).
            const auto sources = object.GetComponents<IWorldBar>();
            if (std::any_of(sources.begin(), sources.end(), [&](const IWorldBar* s) { return s != bar; })) {
                continue;
            }
        }
        const Vec3 at = object.GetTransform().Position() + Vec3{0.0f, bar->BarHeight(), 0.0f};
        const Vec3 screenPoint = camera.WorldToScreenPoint(at);
        if (screenPoint.z <= 0.0f) {
            continue;
        }
        const Vec2 size = (style != nullptr ? style->PixelSize() : Vec2{60.0f, 8.0f}) * uiScale;
        const Color fillColor = style != nullptr ? style->FillColor() : Color{0.85f, 0.15f, 0.15f, 1.0f};
        const Color backColor = style != nullptr ? style->BackColor() : Color{0.0f, 0.0f, 0.0f, 0.6f};
        const Vec2 min = Vec2{screenPoint.x, screenPoint.y} - size * 0.5f;
        const float fill = std::clamp(bar->BarFill(), 0.0f, 1.0f);
        // The backing extends past the bar by this much on each side and forms its border; the
        // lower limit keeps it one pixel wide on small screens.
        const float pad = std::max(1.0f, uiScale);
        list.AddRectFilled(ToIm(min - pad), ToIm(min + size + pad), ToU32(backColor));
        if (fill > 0.0f) {
            list.AddRectFilled(ToIm(min), ToIm(min + Vec2{size.x * fill, size.y}), ToU32(fillColor));
        }
        if (style != nullptr && !style->Caption().empty()) {
            DrawCaption(list, *style, Vec2{screenPoint.x, min.y - pad}, uiScale);
        }
    }
    for (const WorldLabel* label : scene.FindObjectsOfType<WorldLabel>()) {
        if (!label->Visible() || label->GetText().empty()) {
            continue;
        }
        const Vec3 screenPoint = camera.WorldToScreenPoint(label->GetTransform().Position() + label->Offset());
        if (screenPoint.z <= 0.0f) {
            continue;
        }
        const float size = label->FontSize() * uiScale;
        const Vec2 centre{screenPoint.x, screenPoint.y};
        // The 800 pixel width only fixes the centre line: with wrapping off, longer text spills
        // evenly past both sides.
        const Rect rect{centre - Vec2{400.0f, size}, centre + Vec2{400.0f, size}};
        // A dark copy underneath keeps a label readable on grass and on sky alike.
        DrawText(list, Rect{rect.min + Vec2{1.5f, 1.5f} * uiScale, rect.max + Vec2{1.5f, 1.5f} * uiScale},
                 label->GetText(), size, Color{0.0f, 0.0f, 0.0f, 0.6f * label->GetColor().a}, {0.5f, 0.5f}, false);
        DrawText(list, rect, label->GetText(), size, label->GetColor(), {0.5f, 0.5f}, false);
    }
}

void UiRenderer::DrawCaption(ImDrawList& list, const WorldBar& bar, Vec2 barTop, float uiScale) {
    const float size = bar.CaptionSize() * uiScale;
    // The rectangle is one line high and ends a tenth of the size above the bar: at size 20 it
    // spans 22 to 2 pixels above `barTop`. Bottom alignment makes extra lines grow upwards, away
    // from the bar.
    const Rect rect{barTop - Vec2{400.0f, size * 1.1f}, barTop + Vec2{400.0f, -size * 0.1f}};
    const Vec2 shadow = Vec2{1.5f, 1.5f} * uiScale;
    DrawText(list, Rect{rect.min + shadow, rect.max + shadow}, bar.Caption(), size,
             Color{0.0f, 0.0f, 0.0f, 0.6f * bar.CaptionColor().a}, {0.5f, 1.0f}, false);
    DrawText(list, rect, bar.Caption(), size, bar.CaptionColor(), {0.5f, 1.0f}, false);
}

void UiRenderer::DrawItem(ImDrawList& list, const UiDrawItem& item) {
    // The clip is intersected with the current one and must be popped below, or it would also cut
    // the items drawn later into the same list.
    if (item.clip) {
        list.PushClipRect(ToIm(item.clip->min), ToIm(item.clip->max), true);
    }
    if (item.image != nullptr) {
        DrawImage(list, item);
    }
    if (item.text != nullptr && !item.text->GetText().empty()) {
        Color color = item.text->GetColor();
        color.a *= item.alpha;
        DrawText(list, item.rect, item.text->GetText(), item.text->FontSize() * item.scale, color,
                 Text::AlignmentFraction(item.text->Alignment()), item.text->Wrap());
    }
    if (item.joystick != nullptr) {
        DrawJoystick(list, item);
    }
    if (item.clip) {
        list.PopClipRect();
    }
}

void UiRenderer::DrawImage(ImDrawList& list, const UiDrawItem& item) {
    const Image& image = *item.image;
    Color color = image.GetColor();
    if (item.button != nullptr) {
        color = Multiply(color, item.button->CurrentTint());
    }
    color.a *= item.alpha;
    if (color.a <= 0.0f) {
        return;
    }
    Rect rect = item.rect;
    // A picture is fitted into a centred square of the shorter side: a 100x40 rectangle becomes
    // 40x40, inset 30 on the left.
    if (image.PreserveAspect() && !image.Picture().empty()) {
        const float side = std::min(rect.Width(), rect.Height());
        rect = Rect::FromMinSize(rect.Center() - Vec2{side, side} * 0.5f, {side, side});
    }
    const ImU32 col = ToU32(color);
    // Radial fills return before the picture and button branches, so they appear as a flat
    // coloured pie.
    if (image.GetFillMethod() == Image::FillMethod::Radial360) {
        RadialFill(list, rect, image, col);
        return;
    }
    const Rect filled = image.FilledRect(rect);
    if (filled.IsEmpty()) {
        return;
    }
    if (!image.Picture().empty()) {
        // The icon is laid out in the full rectangle and clipped to the filled part, so a partial
        // fill uncovers it instead of squeezing it.
        list.PushClipRect(ToIm(filled.min), ToIm(filled.max), true);
        PictureIcons::Draw(list, _font->Get(), image.Picture(), rect, color);
        list.PopClipRect();
        return;
    }
    // Buttons get rounded corners and a darker lip that disappears while pressed, so a press reads.
    if (item.button != nullptr) {
        // Small buttons limit the corner radius: 20 pixels high at scale 1 gives 6, not 10.
        const float rounding = std::min(10.0f * item.scale, 0.3f * std::min(rect.Width(), rect.Height()));
        const float lip = item.button->IsPressed() ? 0.0f : 4.0f * item.scale;
        const Vec2 shift{0.0f, item.button->IsPressed() ? 2.0f * item.scale : 0.0f};
        if (lip > 0.0f) {
            const Color shadow{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
            list.AddRectFilled(ToIm(filled.min + Vec2{0.0f, lip}), ToIm(filled.max + Vec2{0.0f, lip}), ToU32(shadow),
                               rounding);
        }
        list.AddRectFilled(ToIm(filled.min + shift), ToIm(filled.max + shift), col, rounding);
        return;
    }
    list.AddRectFilled(ToIm(filled.min), ToIm(filled.max), col);
}

// Callers leave out empty text, since the label counter rises before the text is looked at. A
// world label or caption counts twice, once for its dark copy.
void UiRenderer::DrawText(ImDrawList& list, const Rect& rect, std::string_view text, float size, const Color& color,
                          Vec2 alignment, bool wrap) {
    ImFont* font = _font->Get();
    if (font == nullptr || size <= 0.0f || color.a <= 0.0f) {
        return;
    }
    ++_drawnLabels;
    // Word wrapping takes a factor relative to the baked font size, while measuring and drawing
    // take the size in pixels.
    const float scale = size / font->FontSize;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // Break into lines first so each line is aligned on its own, as a centred paragraph should be.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    // At least one font size wide, so a collapsed rectangle still gives wrapping some room.
    const float wrapWidth = wrap ? std::max(rect.Width(), size) : 0.0f;
    // Each pass takes one line and moves `s` past it. "a\n\nb" yields three lines, the middle one
    // empty, while a newline at the very end adds none.
    for (const char* s = begin; s < end;) {
        const char* newline = std::find(s, end, '\n');
        const char* lineEnd = newline;
        if (wrap) {
            lineEnd = std::min(newline, font->CalcWordWrapPositionA(scale, s, newline, wrapWidth));
            if (lineEnd == s && s < newline) {
                ++lineEnd; // a single character wider than the box still makes progress
            }
        }
        const float width = font->CalcTextSizeA(size, 1e9f, 0.0f, s, lineEnd).x;
        lines.push_back({s, lineEnd, width});
        s = lineEnd;
        if (s < end && *s == '\n') {
            ++s;
        }
        // Drops the spaces at a wrap point so the next line starts flush. After a real newline `s`
        // is already past `newline`, so indentation typed there stays.
        while (wrap && s < newline && *s == ' ') {
            ++s;
        }
    }
    const float height = size * static_cast<float>(lines.size());
    // Alignment shares out the spare height: two lines of 20 in a height of 100 at 0.5 start 30
    // down. Text taller than the box makes the spare negative and overflows by the same fractions.
    float y = rect.min.y + (rect.Height() - height) * alignment.y;
    const ImU32 col = ToU32(color);
    for (const Line& line : lines) {
        const float x = rect.min.x + (rect.Width() - line.width) * alignment.x;
        // Only the drawn position is rounded to whole pixels; `y` keeps its fraction, so rounding
        // errors do not add up over many lines.
        list.AddText(font, size, {std::round(x), std::round(y)}, col, line.begin, line.end);
        y += size;
    }
}

void UiRenderer::DrawJoystick(ImDrawList& list, const UiDrawItem& item) {
    const Joystick& stick = *item.joystick;
    // Base and knob come from the stick itself, not the item's rectangle, and are shown only while
    // it is pressed.
    if (!stick.IsPressed() || item.alpha <= 0.0f) {
        return;
    }
    const float range = stick.ScreenRange();
    const ImVec2 base = ToIm(stick.BasePosition());
    const ImVec2 knob = ToIm(stick.KnobPosition());
    list.AddCircleFilled(base, range, ToU32(Color{0.0f, 0.0f, 0.0f, 0.25f}, item.alpha), 48);
    list.AddCircle(base, range, ToU32(Color{1.0f, 1.0f, 1.0f, 0.6f}, item.alpha), 48,
                   std::max(2.0f, 3.0f * item.scale));
    list.AddCircleFilled(knob, range * 0.42f, ToU32(Color{1.0f, 1.0f, 1.0f, 0.85f}, item.alpha), 32);
}

} // namespace holdout

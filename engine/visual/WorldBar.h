#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/visual/IWorldBar.h"

namespace holdout {

// The look of a world-space bar, and a bar in its own right for objects whose code sets the fill here.
// When another component of the object offers an IWorldBar (a health bar), that one supplies the fill
// and the shown state, and this one only the colours and size.
class WorldBar final : public Component, public IWorldBar {
public:
    static void Describe(TypeBuilder<WorldBar>& t);

    bool BarShown() const override { return _shown; }
    float BarFill() const override { return _fill; }
    float BarHeight() const override { return _height; }

    void SetShown(bool shown) { _shown = shown; }
    void SetFill(float fill) { _fill = math::Clamp01(fill); }
    void SetHeight(float height) { _height = height; }

    // Screen pixels at the reference phone width; the renderer scales them with the window.
    Vec2 PixelSize() const { return _pixelSize; }
    Color FillColor() const { return _fillColor; }
    Color BackColor() const { return _backColor; }
    // A caption drawn centred just above the bar while the bar shows (a boss's name); empty for none.
    const std::string& Caption() const { return _caption; }
    void SetCaption(std::string caption) { _caption = std::move(caption); }
    // Screen pixels at the reference phone width, like the bar's size.
    float CaptionSize() const { return _captionSize; }
    Color CaptionColor() const { return _captionColor; }

private:
    bool _shown = true;
    float _fill = 1.0f;
    float _height = 2.0f;
    Vec2 _pixelSize{60.0f, 8.0f};
    Color _fillColor{0.85f, 0.15f, 0.15f, 1.0f};
    Color _backColor{0.0f, 0.0f, 0.0f, 0.6f};
    std::string _caption;
    float _captionSize = 20.0f;
    Color _captionColor{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace holdout

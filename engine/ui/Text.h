#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// A label. The text is UTF-8 and kept byte for byte (the Chinese labels are drawn by the renderer's
// font, not interpreted here). Lets the pointer through by default, so a button's label never steals
// its press.
class Text final : public Component {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // In canvas pixels; the renderer multiplies by the canvas scale.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Where in the rect the text sits, as fractions: x 0 left .. 1 right, y 0 top .. 1 bottom.
    static Vec2 AlignmentFraction(TextAlignment alignment);

private:
    std::string _text;
    float _fontSize = 24.0f;
    Color _color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _wrap = true;
    bool _raycastTarget = false;
};

} // namespace holdout

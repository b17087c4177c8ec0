#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

// Text floating over an object in the world (a price over a build pad, a name, a damage number): drawn
// facing the screen at the object's position plus the offset, at a fixed pixel size.
class WorldLabel final : public Component {
public:
    static void Describe(TypeBuilder<WorldLabel>& t);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Screen pixels at the reference phone width; the renderer scales them with the window.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    // World units from the object's position.
    Vec3 Offset() const { return _offset; }
    void SetOffset(Vec3 offset) { _offset = offset; }
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

private:
    std::string _text;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fontSize = 24.0f;
    Vec3 _offset{0.0f, 2.0f, 0.0f};
    bool _visible = true;
};

} // namespace holdout

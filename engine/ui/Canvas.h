#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace holdout {

class Camera;

// The root of a UI layer. Elements below it are laid out in canvas pixels of the reference resolution and
// scaled to the screen, so a screen designed for the reference phone keeps its proportions on others.
// A disabled canvas is neither drawn nor hit; canvases with a higher sort order are drawn on top and hit
// first. A canvas below another canvas is a layer of its own, sorted by its own order.
class Canvas final : public Behaviour {
public:
    enum class ScaleMode {
        ConstantPixelSize, // canvas pixels are screen pixels times ConstantScale()
        ScaleWithScreenSize,
    };

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { _referenceResolution = resolution; }
    // 0 follows the screen's width, 1 its height; in between blends the two logarithmically, so a screen
    // twice as wide and half as tall as the reference keeps scale 1 at 0.5.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    float ConstantScale() const { return _constantScale; }
    void SetConstantScale(float scale) { _constantScale = scale; }

    // The camera a screen-space-camera canvas is drawn with; empty draws it over everything.
    const Ref<Camera>& WorldCamera() const { return _worldCamera; }
    void SetWorldCamera(Ref<Camera> camera) { _worldCamera = std::move(camera); }

    // Screen pixels per canvas pixel.
    float ScaleFactor() const;
    Vec2 ScreenSize() const;
    Rect ScreenRect() const { return {{0.0f, 0.0f}, ScreenSize()}; }

    // Enabled, active, and not below a disabled canvas.
    bool IsShown() const;

    void OnEnable() override;

private:
    int _sortOrder = 0;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{540.0f, 960.0f};
    float _matchWidthOrHeight = 0.5f;
    float _constantScale = 1.0f;
    Ref<Camera> _worldCamera;
};

} // namespace holdout

#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// How content names the values of the engine's own enums. They live here, beside the loader, because
// the UI code has no need of names; include this header wherever these enums are content fields.
namespace holdout {

template <> struct EnumNames<Canvas::ScaleMode> {
    static constexpr std::array<std::string_view, 2> Names{"ConstantPixelSize", "ScaleWithScreenSize"};
};

template <> struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::string_view, 4> Names{"None", "Horizontal", "Vertical", "Radial360"};
};

template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 9> Names{"TopLeft",    "TopCenter",    "TopRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "BottomLeft", "BottomCenter", "BottomRight"};
};

} // namespace holdout

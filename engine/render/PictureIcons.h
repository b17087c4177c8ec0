#pragma once

#include <string_view>

struct ImDrawList;
struct ImFont;

namespace holdout {

struct Color;
struct Rect;

// Pictures named by UI images, drawn as simple vector icons: the game ships no bitmaps, so a coin, a
// jeton, a heart, a lock or a gear is a few shapes in the image's colour. A name the set does not know
// draws a rounded tile with the name's first letter, so a missing icon is visible rather than blank.
class PictureIcons {
public:
    // Names are matched case-insensitively on keywords ("coin", "icon_coin_big" and "Coins" are coins).
    static void Draw(ImDrawList& list, ImFont* font, std::string_view name, const Rect& rect, const Color& color);
    // Whether `name` maps to a drawn icon rather than the fallback tile.
    static bool Knows(std::string_view name);
};

} // namespace holdout

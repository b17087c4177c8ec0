/*
 * Draws small icons from ImGui draw-list primitives, chosen by keywords in a name. Lookup turns
 * the name into an Icon, and both Knows and Draw go through it, so they agree on which names fall
 * back to the lettered tile. Draw sizes the icons from the rectangle's centre and a radius r, and
 * At places points in a space where an icon spans about -1 to 1. Shapes are painted back to front,
 * so the order of calls inside a case decides what stays visible.
 */
#include "engine/render/PictureIcons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace holdout {
namespace {

enum class Icon {
    Unknown,
    Coin,
    Jeton,
    Heart,
    Star,
    Lock,
    Gear,
    Skull,
    Arrow,
    Check,
    Cross,
    Play,
    Chest,
    Bolt,
    Circle
};

struct Keyword {
    std::string_view word;
    Icon icon;
};

// Order matters: the first keyword found wins ("gem_lock" is a lock before it is a gem).
constexpr std::array<Keyword, 22> Keywords{{
    {"lock", Icon::Lock},    {"coin", Icon::Coin},     {"money", Icon::Coin},    {"gold", Icon::Coin},
    {"jeton", Icon::Jeton},  {"gem", Icon::Jeton},     {"diamond", Icon::Jeton}, {"heart", Icon::Heart},
    {"health", Icon::Heart}, {"star", Icon::Star},     {"gear", Icon::Gear},     {"settings", Icon::Gear},
    {"skull", Icon::Skull},  {"zombie", Icon::Skull},  {"arrow", Icon::Arrow},   {"check", Icon::Check},
    {"close", Icon::Cross},  {"cross", Icon::Cross},   {"play", Icon::Play},     {"chest", Icon::Chest},
    {"bolt", Icon::Bolt},    {"circle", Icon::Circle},
}};

// Searches for substrings in table order, not in the order the words appear in the name:
// "star_gold" gives the coin because "gold" stands before "star" in the table. An empty name
// matches nothing and gives Unknown.
Icon Lookup(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Keyword& k : Keywords) {
        if (lower.find(k.word) != std::string::npos) {
            return k.icon;
        }
    }
    return Icon::Unknown;
}

// Shade scales only the colour channels; alpha is kept, so darker details are as see-through as
// the rest.
ImU32 ToU32(const Color& c, float shade = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * shade, c.g * shade, c.b * shade, c.a));
}

// Screen y grows downwards, so a negative y is above the centre: with radius 10, (0, -0.9) lands 9
// pixels above it.
ImVec2 At(const ImVec2& centre, float radius, float x, float y) {
    return {centre.x + x * radius, centre.y + y * radius};
}

void Star(ImDrawList& list, const ImVec2& c, float r, ImU32 col) {
    std::array<ImVec2, 10> points{};
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees; even points are the tips, odd ones the notches
        // at 0.45 of the radius.
        const float angle =
            -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float radius = (i % 2 == 0) ? r : r * 0.45f;
        points[static_cast<std::size_t>(i)] = {c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius};
    }
    // Concave: fill as a fan of triangles from the centre.
    for (std::size_t i = 0; i < points.size(); ++i) {
        list.AddTriangleFilled(c, points[i], points[(i + 1) % points.size()], col);
    }
}

} // namespace

bool PictureIcons::Knows(std::string_view name) {
    return Lookup(name) != Icon::Unknown;
}

void PictureIcons::Draw(ImDrawList& list, ImFont* font, std::string_view name, const Rect& rect, const Color& color) {
    const ImVec2 c{rect.Center().x, rect.Center().y};
    // The shorter side sets the radius, so a 40 by 20 rectangle gives r = 10 and the icon is not
    // stretched.
    const float r = 0.5f * std::min(rect.Width(), rect.Height());
    const ImU32 col = ToU32(color);
    const ImU32 dark = ToU32(color, 0.6f);
    const ImU32 light = ToU32(
        Color{std::min(1.0f, color.r + 0.3f), std::min(1.0f, color.g + 0.3f), std::min(1.0f, color.b + 0.3f), color.a});
    // Keeps outlines visible on small icons: r = 10 would give 1.4 and is raised to 1.5, while r =
    // 20 gives 2.8.
    const float line = std::max(1.5f, r * 0.14f);
    switch (Lookup(name)) {
    case Icon::Coin:
        list.AddCircleFilled(c, r * 0.92f, dark);
        list.AddCircleFilled(c, r * 0.78f, col);
        list.AddCircle(c, r * 0.55f, dark, 0, line * 0.6f);
        break;
    case Icon::Jeton: {
        const ImVec2 top = At(c, r, 0.0f, -0.9f), left = At(c, r, -0.8f, -0.2f), right = At(c, r, 0.8f, -0.2f),
                     bottom = At(c, r, 0.0f, 0.9f);
        list.AddQuadFilled(top, right, bottom, left, col);
        list.AddTriangleFilled(top, right, At(c, r, 0.0f, -0.2f), light);
        list.AddQuad(top, right, bottom, left, dark, line * 0.5f);
        break;
    }
    case Icon::Heart:
        list.AddCircleFilled(At(c, r, -0.4f, -0.25f), r * 0.45f, col);
        list.AddCircleFilled(At(c, r, 0.4f, -0.25f), r * 0.45f, col);
        list.AddTriangleFilled(At(c, r, -0.84f, -0.05f), At(c, r, 0.84f, -0.05f), At(c, r, 0.0f, 0.85f), col);
        break;
    case Icon::Star:
        Star(list, c, r * 0.95f, col);
        break;
    case Icon::Lock:
        // The ring goes first so that the body covers its lower part, leaving the shackle.
        list.AddCircle(At(c, r, 0.0f, -0.3f), r * 0.38f, col, 0, line);
        list.AddRectFilled(At(c, r, -0.6f, -0.2f), At(c, r, 0.6f, 0.8f), col, r * 0.12f);
        list.AddCircleFilled(At(c, r, 0.0f, 0.25f), r * 0.13f, dark);
        break;
    case Icon::Gear:
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
            // Spokes run from the centre; the disc drawn next hides them up to 0.65 r, leaving
            // eight short teeth.
            list.AddLine(c, {c.x + std::cos(a) * r * 0.92f, c.y + std::sin(a) * r * 0.92f}, col, r * 0.3f);
        }
        list.AddCircleFilled(c, r * 0.65f, col);
        list.AddCircleFilled(c, r * 0.28f, dark);
        break;
    case Icon::Skull:
        list.AddCircleFilled(At(c, r, 0.0f, -0.15f), r * 0.7f, col);
        list.AddRectFilled(At(c, r, -0.4f, 0.3f), At(c, r, 0.4f, 0.8f), col, r * 0.1f);
        list.AddCircleFilled(At(c, r, -0.28f, -0.15f), r * 0.18f, dark);
        list.AddCircleFilled(At(c, r, 0.28f, -0.15f), r * 0.18f, dark);
        break;
    case Icon::Arrow:
        // The shaft ends at 0.2 and the head starts at 0.1, an overlap that avoids a seam.
        list.AddRectFilled(At(c, r, -0.8f, -0.2f), At(c, r, 0.2f, 0.2f), col);
        list.AddTriangleFilled(At(c, r, 0.1f, -0.6f), At(c, r, 0.85f, 0.0f), At(c, r, 0.1f, 0.6f), col);
        break;
    case Icon::Check:
        list.AddLine(At(c, r, -0.7f, 0.0f), At(c, r, -0.2f, 0.5f), col, line * 1.5f);
        list.AddLine(At(c, r, -0.2f, 0.5f), At(c, r, 0.75f, -0.55f), col, line * 1.5f);
        break;
    case Icon::Cross:
        list.AddLine(At(c, r, -0.6f, -0.6f), At(c, r, 0.6f, 0.6f), col, line * 1.5f);
        list.AddLine(At(c, r, 0.6f, -0.6f), At(c, r, -0.6f, 0.6f), col, line * 1.5f);
        break;
    case Icon::Play:
        list.AddTriangleFilled(At(c, r, -0.5f, -0.7f), At(c, r, 0.75f, 0.0f), At(c, r, -0.5f, 0.7f), col);
        break;
    case Icon::Chest:
        list.AddRectFilled(At(c, r, -0.85f, -0.5f), At(c, r, 0.85f, 0.7f), col, r * 0.1f);
        // The lid is a dark strip over the top of the body, and the clasp straddles its lower edge
        // at -0.1.
        list.AddRectFilled(At(c, r, -0.85f, -0.5f), At(c, r, 0.85f, -0.1f), dark, r * 0.1f);
        list.AddRectFilled(At(c, r, -0.15f, -0.25f), At(c, r, 0.15f, 0.15f), light);
        break;
    case Icon::Bolt:
        list.AddTriangleFilled(At(c, r, 0.2f, -0.95f), At(c, r, -0.5f, 0.15f), At(c, r, 0.05f, 0.1f), col);
        list.AddTriangleFilled(At(c, r, -0.05f, -0.1f), At(c, r, 0.5f, -0.15f), At(c, r, -0.2f, 0.95f), col);
        break;
    case Icon::Circle:
        list.AddCircleFilled(c, r, col);
        break;
    case Icon::Unknown: {
        // Fills the whole rectangle, unlike the icons, which are sized by its shorter side.
        list.AddRectFilled({rect.min.x, rect.min.y}, {rect.max.x, rect.max.y}, col, r * 0.25f);
        if (!name.empty() && font != nullptr) {
            const char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))), '\0'};
            const float size = r * 1.2f;
            // Measured without wrapping, so that half the extent can be taken off to centre the
            // letter.
            const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, letter);
            list.AddText(font, size, {c.x - extent.x * 0.5f, c.y - extent.y * 0.5f}, dark, letter);
        }
        break;
    }
    }
}

} // namespace holdout

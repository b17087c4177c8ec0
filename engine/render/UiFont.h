#pragma once

#include <filesystem>
#include <set>
#include <string_view>

struct ImFont;

namespace holdout {

// The one font of the UI, rendered by Dear ImGui at a single size and scaled per label. Latin text comes
// from DejaVu Sans; Chinese (the stat labels) from WenQuanYi Micro Hei merged into it, starting with the
// common characters. A label that needs a character the atlas lacks asks for it, and the atlas is rebuilt
// with it before the next frame is drawn, so rare characters cost nothing until they appear.
//
// Needs a current ImGui context and the OpenGL3 backend for the atlas texture.
class UiFont {
public:
    static constexpr float BakedSize = 40.0f;

    // Font files looked up in the usual Debian places; the first that exists of each list is used.
    UiFont();

    // Collects characters the atlas lacks; true when a rebuild is due.
    void Require(std::string_view utf8);
    // Rebuilds the atlas and its texture if Require found something new. Call outside an ImGui frame.
    void RebuildIfNeeded();

    ImFont* Get() const { return _font; }
    bool HasGlyph(unsigned codepoint) const;
    bool HasChinese() const { return !_cjkFile.empty(); }
    const std::filesystem::path& LatinFile() const { return _latinFile; }

private:
    void Build();

    std::filesystem::path _latinFile;
    std::filesystem::path _cjkFile;
    std::set<unsigned> _extra;
    std::set<unsigned> _tried;
    bool _dirty = false;
    ImFont* _font = nullptr;
};

} // namespace holdout

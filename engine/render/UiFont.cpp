/*
 * Finds the font files, bakes them into ImGui's atlas and enlarges the atlas when labels need more
 * characters. Require records missing characters and marks the atlas dirty, and RebuildIfNeeded
 * later bakes everything again with them included. A rebuild replaces the ImFont, so callers must
 * fetch it through Get again instead of keeping the pointer.
 */
#include "engine/render/UiFont.h"

#include <array>
#include <system_error>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Log.h"

namespace holdout {
namespace {

// Earlier candidates take precedence. The error_code overload reports a failed lookup as missing
// instead of throwing, and an empty path means none was found.
std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
    std::error_code ec;
    for (const char* candidate : candidates) {
        if (std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

// Decodes one UTF-8 sequence at `text`, advancing it; malformed bytes read as U+FFFD.
unsigned NextCodepoint(std::string_view& text) {
    // The text must not be empty, since the lead byte is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Dropping a single byte guarantees progress, so the loop in Require ends even on malformed
    // text.
    if (length == 0 || length > text.size()) {
        text.remove_prefix(1);
        return 0xFFFD;
    }
    // The mask strips the length bits from the lead byte. For E2 80 94 it leaves 2, and the two
    // following bytes extend that to 0x80 and then 0x2014, a dash.
    unsigned codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            // The byte that broke the sequence is kept, as it may start the next character.
            text.remove_prefix(i);
            return 0xFFFD;
        }
        codepoint = (codepoint << 6) | (byte(i) & 0x3F);
    }
    text.remove_prefix(length);
    return codepoint;
}

} // namespace

UiFont::UiFont() {
    _latinFile = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
    _cjkFile = FirstExisting(
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"});
    if (_latinFile.empty()) {
        Log::Warning("No DejaVu Sans font found; the UI uses Dear ImGui's built-in font");
    }
    if (_cjkFile.empty()) {
        Log::Warning("No WenQuanYi Micro Hei font found (fonts-wqy-microhei); Chinese labels show as '?'");
    }
    Build();
}

void UiFont::Require(std::string_view utf8) {
    if (_font == nullptr) {
        return;
    }
    while (!utf8.empty()) {
        const unsigned codepoint = NextCodepoint(utf8);
        // ImGui 1.86 keeps glyphs as 16-bit characters.
        if (codepoint < 0x20 || codepoint > 0xFFFF || _tried.contains(codepoint)) {
            continue;
        }
        if (_font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) == nullptr) {
            // Remembers the request even if no font turns out to have the character; otherwise
            // every later call would ask for another rebuild.
            _tried.insert(codepoint);
            _extra.insert(codepoint);
            _dirty = true;
        }
    }
}

bool UiFont::HasGlyph(unsigned codepoint) const {
    return _font != nullptr && codepoint <= 0xFFFF &&
           _font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

void UiFont::RebuildIfNeeded() {
    if (!_dirty) {
        return;
    }
    _dirty = false;
    // The texture is dropped before Build clears the atlas, and uploaded again from the new pixels
    // afterwards.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    Build();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void UiFont::Build() {
    ImGuiIO& io = ImGui::GetIO();
    // Clearing frees the old fonts, so _font is invalid until it is assigned again below.
    io.Fonts->Clear();
    if (_latinFile.empty()) {
        ImFontConfig config;
        config.SizePixels = BakedSize;
        _font = io.Fonts->AddFontDefault(&config);
        io.Fonts->Build();
        return;
    }
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    // Typographic punctuation, arrows and symbols the labels use (– — … • × ★).
    static constexpr std::array<ImWchar, 11> Symbols{0x0100, 0x017F, 0x2000, 0x206F, 0x2190, 0x21FF,
                                                     0x2600, 0x26FF, 0x00D7, 0x00D7, 0};
    // Ranges are inclusive pairs ended by 0, so the pair 0x00D7, 0x00D7 adds one character.
    builder.AddRanges(Symbols.data());
    for (const unsigned c : _extra) {
        builder.AddChar(static_cast<ImWchar>(c));
    }
    ImVector<ImWchar> latin;
    builder.BuildRanges(&latin);

    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    _font = io.Fonts->AddFontFromFileTTF(_latinFile.c_str(), BakedSize, &config, latin.Data);
    if (!_cjkFile.empty()) {
        ImFontGlyphRangesBuilder cjkBuilder;
        cjkBuilder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
        // Extra characters are offered to both files, because it is not known which one has them.
        for (const unsigned c : _extra) {
            cjkBuilder.AddChar(static_cast<ImWchar>(c));
        }
        ImVector<ImWchar> cjk;
        cjkBuilder.BuildRanges(&cjk);
        ImFontConfig merge;
        // Merging adds these glyphs to the font added just before, so the Latin file must be
        // loaded first. Characters it already supplied are kept.
        merge.MergeMode = true;
        // No oversampling here, which limits the atlas space taken by thousands of characters.
        merge.OversampleH = 1;
        merge.OversampleV = 1;
        io.Fonts->AddFontFromFileTTF(_cjkFile.c_str(), BakedSize, &merge, cjk.Data);
        // ImGui keeps only a pointer to the glyph ranges until the atlas is built, so this must
        // run before cjk goes out of scope.
        io.Fonts->Build();
    } else {
        io.Fonts->Build();
    }
    if (_font == nullptr) {
        Log::Warning("Could not load the UI font {}; using the built-in one", _latinFile.string());
        _font = io.Fonts->AddFontDefault();
        // The replacement font was added after the earlier build, so the atlas has to be built
        // again.
        io.Fonts->Build();
    }
}

} // namespace holdout

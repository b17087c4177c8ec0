#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace holdout {

// The picture in the GL back buffer, read before it is presented: what F12 and --screenshot save and
// what render tests look at. Rows run top to bottom, four bytes (RGBA) a pixel.
struct FrameCapture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static FrameCapture ReadBackBuffer(int width, int height);

    struct Rgba {
        std::uint8_t r, g, b, a;
    };
    // x, y in pixels from the top-left.
    Rgba At(int x, int y) const;
    bool WritePng(const std::filesystem::path& file) const;
};

} // namespace holdout

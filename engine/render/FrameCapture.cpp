/*
 * Copies the GL back buffer into memory, turns it into an opaque top-down RGBA picture, and lets
 * callers look at single pixels or save it as PNG. Reading needs a current GL context; after that
 * the capture stands on its own.
 */
#include "engine/render/FrameCapture.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace holdout {

FrameCapture FrameCapture::ReadBackBuffer(int width, int height) {
    FrameCapture capture;
    capture.width = std::max(width, 0);
    capture.height = std::max(height, 0);
    const auto stride = static_cast<std::size_t>(capture.width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(capture.height));
    // Without padding a row is exactly stride bytes. An alignment of 8 would stretch a 3-pixel row
    // from 12 bytes to 16 and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, capture.width, capture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom; pictures and screen coordinates start at the top.
    capture.pixels.resize(bottomUp.size());
    for (int row = 0; row < capture.height; ++row) {
        // With a height of 3, row 0 comes from GL row 2.
        std::memcpy(capture.pixels.data() + stride * static_cast<std::size_t>(row),
                    bottomUp.data() + stride * static_cast<std::size_t>(capture.height - 1 - row), stride);
    }
    // The window's alpha is whatever blending left there; a saved picture is opaque.
    for (std::size_t i = 3; i < capture.pixels.size(); i += 4) {
        capture.pixels[i] = 255;
    }
    return capture;
}

FrameCapture::Rgba FrameCapture::At(int x, int y) const {
    // In a capture that has pixels, coordinates outside it give the nearest edge pixel: x = 540 at
    // width 540 reads column 539.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool FrameCapture::WritePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

} // namespace holdout

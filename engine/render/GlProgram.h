#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace holdout {

// One linked GLSL program. Compile and link errors throw with the driver's log, so a broken shader
// stops the window at start-up instead of drawing nothing.
class GlProgram {
public:
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    int Location(const char* uniform) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, const Vec3& value) const;
    void Set(const char* uniform, const Vec4& value) const;
    void Set(const char* uniform, const Color& value) const;
    void Set(const char* uniform, const Mat4& value) const;

private:
    unsigned _program = 0;
};

} // namespace holdout

/*
 * Builds a GL program from a vertex and a fragment source and sets its uniforms by name. The
 * constructor compiles both stages and links them, throwing with the driver's log if either step
 * fails. A GL context must be current for all of it, destruction included. Call Use before Set,
 * since glUniform calls write to the program in use.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/DriverSetUp.h"

#include <stdexcept>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace holdout {
namespace {

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // glCompileShader reports nothing itself, so the status is asked for and a failure becomes an
    // exception. A log longer than the buffer is cut to 2047 characters.
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + std::string(name) + "' does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    const DriverSetUp driverSetUp;
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        // The destructor doesn't run when a constructor throws, so the program is deleted here.
        glDeleteProgram(_program);
        throw std::runtime_error("shader '" + std::string(name) + "' does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(_program);
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Location(const char* uniform) const {
    // Gives -1 for a name the linked program doesn't use, even one the compiler dropped; glUniform
    // calls silently ignore that location.
    return glGetUniformLocation(_program, uniform);
}

void GlProgram::Set(const char* uniform, float value) const {
    glUniform1f(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, int value) const {
    glUniform1i(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, const Vec3& value) const {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, const Vec4& value) const {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, const Color& value) const {
    glUniform4f(Location(uniform), value.r, value.g, value.b, value.a);
}

void GlProgram::Set(const char* uniform, const Mat4& value) const {
    // No transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace holdout

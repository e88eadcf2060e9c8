#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec3.h"

namespace eng {

// A linked GLSL program. Uniforms are looked up by name once, by the drawing code that keeps the
// locations it needs.
class GlProgram {
public:
    // Null, with the compiler's log, when a stage does not compile or link.
    static std::unique_ptr<GlProgram> Build(std::string_view name, std::string_view vertex,
                                            std::string_view fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

    static void Set(GLint location, const Mat4& m) {
        glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
    }
    static void Set(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
    static void Set(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
    static void Set(GLint location, float f) { glUniform1f(location, f); }
    static void Set(GLint location, int i) { glUniform1i(location, i); }

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_;
};

}  // namespace eng

#pragma once
// A linked GLSL program and its uniform locations.

#include <epoxy/gl.h>

#include <string_view>

namespace desktop {

class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; false with the compiler's log in the game's log.
    bool build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace desktop

#include "desktop/gl_shader.h"

#include <string>

#include "platform/engine/log.h"

namespace desktop {
namespace {
template <class GetLog>
void logFailure(std::string_view name, const char* what, GLuint object, GetLog getLog) {
    char info[2048];
    getLog(object, sizeof info, nullptr, info);
    engine::log("Shader '", name, "' does not ", what, ": ", info);
}

GLuint compile(std::string_view name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logFailure(name, "compile", shader, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        logFailure(name, "link", program_, glGetProgramInfoLog);
        return false;
    }
    return true;
}

}  // namespace desktop

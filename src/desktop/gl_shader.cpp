/*
 * Compiles a vertex and a fragment shader, links them into one program and logs the driver's
 * message when either step fails. build passes both sources through compile, which adapts the
 * version line to the context before handing the text to OpenGL. A context must be current from
 * the first compile until the program is deleted.
 */
#include "desktop/gl_shader.h"

#include <cstring>
#include <string>

#include "platform/engine/log.h"

namespace desktop {
namespace {
// GetLog is a parameter because shaders and programs have separate log getters with the same
// signature.
template <class GetLog>
void logFailure(std::string_view name, const char* what, GLuint object, GetLog getLog) {
    char info[2048];
    getLog(object, sizeof info, nullptr, info);
    engine::log("Shader '", name, "' does not ", what, ": ", info);
}

// The shaders are written for OpenGL 3.3 core. OpenGL ES 3 (WebGL 2 in a browser) takes the same
// code under its own version line, with the default precisions it asks for.
constexpr std::string_view kCoreVersion = "#version 330 core\n";
constexpr const char* kEsPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DArray;\n";

// A null version string counts as not ES.
bool contextIsEs() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

std::string forThisContext(const char* source) {
    // Asked once, at the first compile; later calls reuse that answer whatever context is current.
    static const bool es = contextIsEs();
    std::string_view code(source);
    // A source must begin with exactly kCoreVersion to be rewritten; others pass unchanged.
    if (!es || !code.starts_with(kCoreVersion)) return std::string(code);
    return kEsPreamble + std::string(code.substr(kCoreVersion.size()));
}

GLuint compile(std::string_view name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    const std::string code = forThisContext(source);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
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
    // Still attached, the shaders are only marked here; OpenGL frees them with the program.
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

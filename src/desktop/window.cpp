#include "desktop/window.h"

#include <epoxy/gl.h>

#include "platform/engine/log.h"

namespace desktop {

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log("No window: ", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        engine::log("No window: ", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        engine::log("No OpenGL 3.3 context: ", SDL_GetError());
        return false;
    }
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (options.vsync && !vsync_) engine::log("Vsync is not available: ", SDL_GetError());
    if (options.keepScreenAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    refreshSize();
    engine::log("Window ", width_, "x", height_, ", OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void Window::refreshSize() { SDL_GL_GetDrawableSize(window_, &width_, &height_); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop

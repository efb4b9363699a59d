/*
 * Opens an SDL window with a GL context and keeps its pixel size up to date for the code that
 * draws into it. open() must succeed before the other calls mean anything, since they work on the
 * window it made. It asks for a desktop GL context first and falls back to OpenGL ES. The drawable
 * size is read again after opening and after each switch of full screen; for a resize by the user,
 * the owner has to call refreshSize().
 */
#include "desktop/window.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/engine/log.h"

namespace desktop {

// Undone in the reverse order of open(): the context belongs to the window and goes first. The
// null tests cover an open() that stopped halfway.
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
    // SDL reads these attributes when the window is created, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = options.width, height = options.height;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: a display without a window manager never
        // resizes it.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) width = desktop.w, height = desktop.h;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        engine::log("No window: ", SDL_GetError());
        return false;
    }
    // Below this the screens' smallest texts would no longer be readable.
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // A browser (WebGL 2) or a phone's driver offers OpenGL ES 3.0, which the renderer also draws with.
        const std::string core = SDL_GetError();
        // The first error is copied before this second try, as SDL keeps just the latest message;
        // the log can then name both failures.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            engine::log("No OpenGL 3.3 context (", core, ") nor OpenGL ES 3.0 (", SDL_GetError(), ")");
            return false;
        }
    }
    // The swap interval belongs to the current context, so it is set once the context exists.
    // vsync_ becomes true only when it was asked for and the driver accepted it.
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
    // SDL gives a rate of 0 when the display does not state one, so 0 is treated like a failed
    // query.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void Window::refreshSize() { SDL_GL_GetDrawableSize(window_, &width_, &height_); }

void Window::pointSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        // The size is noted before the window is stretched to the desktop; read later, it would be
        // the desktop's own size.
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0)
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log("Full screen could not be switched: ", SDL_GetError());
        return;
    }
    // A window that was opened full screen has no noted size (still 0), so it is left at the size
    // SDL gives it.
    if (full && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    refreshSize();
    engine::log(full ? "Windowed " : "Full screen ", width_, "x", height_);
}

bool Window::handleDisplayKey(const SDL_Event& e) {
    // Key repeats are ignored, or holding F11 would flip the mode over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    toggleFullscreen();
    return true;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop

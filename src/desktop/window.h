#pragma once
// The game's SDL2 window with an OpenGL 3.3 core context (functions through libepoxy), vsync on.

#include <SDL.h>

#include <string>

namespace desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool keepScreenAwake = false;
    std::string title = "Unicorn Run";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with the reason logged) when there is no display or no OpenGL 3.3.
    bool open(const WindowOptions& options);
    void swap();
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    void refreshSize();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop

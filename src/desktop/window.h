#pragma once
// The game's SDL2 window with an OpenGL 3.3 core context (functions through libepoxy), or OpenGL ES
// 3.0 where that is what there is (WebGL 2 in a browser), its swap
// waiting for the display's vertical sync unless asked not to.

#include <SDL.h>

#include <string>

namespace desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool keepScreenAwake = false;
    bool vsync = true;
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
    // The window's size in the desktop's units, which mouse positions use (the drawable may
    // have more pixels on a high-density display).
    void pointSize(int& width, int& height) const;
    // Full screen at the desktop's resolution, or back to a window.
    void toggleFullscreen();
    // F11 and Alt+Enter switch full screen; true when the event was one of them.
    bool handleDisplayKey(const SDL_Event& event);
    // Whether the swap waits for the display (false when vsync was turned off or the driver
    // cannot, as on a virtual display).
    bool vsync() const { return vsync_; }
    // The display's refresh rate, 60 when it does not say.
    int refreshRate() const;
    SDL_Window* handle() const { return window_; }

private:
    static constexpr int kMinimumWidth = 480, kMinimumHeight = 360;

    SDL_Window* window_ = nullptr;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool vsync_ = false;
};

}  // namespace desktop

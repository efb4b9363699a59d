// F11 and Alt+Enter switch the window to full screen at the desktop's resolution and back to the
// window's own size; the drawable follows at once.

#include <gtest/gtest.h>

#include "desktop/window.h"

namespace {

SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST(FullScreenWindow, F11AndAltEnterSwitchToTheDesktopsResolutionAndBack) {
    desktop::Window window;
    desktop::WindowOptions options;
    options.width = 640;
    options.height = 400;
    ASSERT_TRUE(window.open(options));
    SDL_DisplayMode desktopMode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktopMode), 0);
    const int windowedWidth = window.width(), windowedHeight = window.height();

    for (const SDL_Event& e : {keyDown(SDLK_F11), keyDown(SDLK_RETURN, KMOD_LALT)}) {
        ASSERT_TRUE(window.handleDisplayKey(e));
        EXPECT_EQ(window.width(), desktopMode.w);
        EXPECT_EQ(window.height(), desktopMode.h);
        ASSERT_TRUE(window.handleDisplayKey(e));
        EXPECT_EQ(window.width(), windowedWidth);
        EXPECT_EQ(window.height(), windowedHeight);
    }
    // Enter alone and other keys are the game's.
    EXPECT_FALSE(window.handleDisplayKey(keyDown(SDLK_RETURN)));
    EXPECT_FALSE(window.handleDisplayKey(keyDown(SDLK_SPACE)));
}

}  // namespace

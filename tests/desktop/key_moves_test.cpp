// The keyboard steers the real game's runner through the window's input mapping: each arrow or
// WASD key is one move, whatever the window's shape, from tall phone-like windows to wide ones.

#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/input_mapper.h"
#include "support/still_run.h"

namespace {

// Sends key-down events straight to the input mapper at five window sizes and checks the runner's
// lane, jump or slide after each. One runner and one mapper serve the whole test, so state carries
// from key to key and shape to shape: every round has to end back in lane 0, with no jump or slide
// still running, for the next to start right.
struct Shape {
    int width, height;
};

class KeyMoves : public testing_support::StillRun {};

TEST_F(KeyMoves, EachKeyIsOneMoveAtEveryWindowShape) {
    auto& runner = *this->runner;
    desktop::InputMapper input(rt);
    Shape shape{};
    auto press = [&](SDL_Keycode key, float seconds) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.handle(e, shape.width, shape.height);
        // The key goes in once and these frames carry it out: 0.3 s makes 18 steps of 1/60 s.
        for (int i = 0; i < int(seconds * 60); ++i) {
            rt.screen().width = shape.width;
            rt.screen().height = shape.height;
            input.beginFrame(shape.width, shape.height);
            rt.step(1.0f / 60);
        }
    };
    for (Shape s : {Shape{2400, 900}, Shape{3440, 1440}, Shape{1280, 720}, Shape{540, 1170}, Shape{900, 2400}}) {
        shape = s;
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        press(SDLK_RIGHT, 0.3f);
        EXPECT_EQ(runner.LaneNoNew, 1);
        press(SDLK_a, 0.3f);
        EXPECT_EQ(runner.LaneNoNew, 0);
        press(SDLK_d, 0.3f);
        EXPECT_EQ(runner.LaneNoNew, 1);
        press(SDLK_LEFT, 0.3f);
        EXPECT_EQ(runner.LaneNoNew, 0);
        for (SDL_Keycode up : {SDLK_UP, SDLK_w}) {
            press(up, 0.15f);
            EXPECT_FALSE(runner.jumpDone()) << "no jump";
            // Only a wait: 120 frames for the jump to end before the next key.
            press(SDLK_UNKNOWN, 2);
        }
        for (SDL_Keycode down : {SDLK_DOWN, SDLK_s}) {
            press(down, 0.15f);
            EXPECT_TRUE(runner.sliding()) << "no slide";
            press(SDLK_UNKNOWN, 2);
        }
        ASSERT_FALSE(runner.IsPlayerDead);
    }
}

}  // namespace

// A game controller plugged in while the game runs plays it as the keys do, through SDL's game
// controller events: the d-pad and the left stick swipe (one move per push), A jumps, Start pauses
// and B is the back key; pulling it out is noticed. The controller is SDL's virtual one.

#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/input_mapper.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine/log.h"
#include "support/still_run.h"

namespace {

class Gamepad : public testing_support::StillRun {};

TEST_F(Gamepad, APluggedInControllerSteersJumpsPausesAndGoesBack) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    auto& runner = *this->runner;
    engine::LogCapture log;
    desktop::InputMapper input(rt);
    auto play = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            SDL_Event e;
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) input.handle(e, 1280, 720);
            input.beginFrame(1280, 720);
            rt.step(1.0f / 60);
        }
    };
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    play(0.1f);
    EXPECT_TRUE(log.contains("Game controller connected"));
    auto push = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        play(0.05f);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        play(0.3f);
    };
    auto tilt = [&](SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        play(0.05f);
        SDL_JoystickSetVirtualAxis(pad, axis, 0);
        play(0.3f);
    };

    push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(runner.LaneNoNew, 1);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(runner.LaneNoNew, 0) << "the stick did not swipe left";
    // Held over, the stick is one push, not a move a frame.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32000);
    play(0.5f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    play(0.3f);
    EXPECT_EQ(runner.LaneNoNew, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    play(0.1f);
    EXPECT_FALSE(runner.jumpDone()) << "A did not jump";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    play(2);
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(rt.find("Canvas/PauseDialogue")) << "Start did not pause";
    // The pause's ad, if one came, goes first: the back key does nothing under an ad.
    for (int i = 0; i < 100 && platform::ads::SimulatedAds::of(rt).showing(); ++i) play(0.1f);
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(rt.find("Canvas/PauseDialogue")) << "B did not close the pause dialogue";
    EXPECT_FALSE(runner.IsPlayerDead);

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    play(0.1f);
    EXPECT_TRUE(log.contains("Game controller disconnected"));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

#pragma once
// The frames of a scenario that needs more than the bare runtime: in the window, each frame
// handles the window's events and input, steps and draws, as the program's own loop does;
// headless, the window's key mapping is kept without a window, so a `key` line means the same in
// both (arrows steer in a run, Tab and arrows move the focus in the menus, Enter presses).

#include <SDL.h>

#include <memory>

#include "desktop/game_window.h"
#include "desktop/input_mapper.h"
#include "game_host.h"

class ScenarioFrames : public GameHost::FrameDriver {
public:
    // `window` may be null: headless.
    explicit ScenarioFrames(desktop::GameWindow* window) : window_(window) {}

    void started(engine::Runtime& runtime) override;
    void stopping() override;
    void step(float dt) override;

    void pressKey(SDL_Keycode key, bool shift);
    // The button the keys focus (null: none).
    const engine::Button* focusedButton();
    desktop::GameWindow* window() const { return window_; }

private:
    desktop::GameWindow* window_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<desktop::InputMapper> keys_;  // headless
};

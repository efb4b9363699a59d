/*
 * Drives frames and key presses either through a real window or, without one, through an
 * InputMapper of its own. started() attaches the window or makes the mapper, and stopping() undoes
 * it, so the runtime pointer is held just between those two calls.
 */
#include "scenario/scenario_frames.h"

void ScenarioFrames::started(engine::Runtime& runtime) {
    runtime_ = &runtime;
    if (window_)
        window_->attach(runtime);
    else
        keys_ = std::make_unique<desktop::InputMapper>(runtime);
}

void ScenarioFrames::stopping() {
    if (window_) window_->detach();
    keys_.reset();
    runtime_ = nullptr;
}

void ScenarioFrames::step(float dt) {
    if (!runtime_) return;
    if (window_) {
        window_->beginFrame();
        window_->step(dt);
        window_->present();
        return;
    }
    keys_->beginFrame(runtime_->screen().width, runtime_->screen().height);
    runtime_->step(dt);
}

void ScenarioFrames::pressKey(SDL_Keycode key, bool shift) {
    if (window_) {
        window_->pressKey(key, shift);
        return;
    }
    if (!keys_ || !runtime_) return;
    // Headless, the mapper is handed a made-up SDL key-down event; no key-up follows.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    keys_->handle(e, runtime_->screen().width, runtime_->screen().height);
}

const engine::Button* ScenarioFrames::focusedButton() {
    if (window_) return window_->focusedButton();
    return keys_ ? keys_->focusedButton() : nullptr;
}

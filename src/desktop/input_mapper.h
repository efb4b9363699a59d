#pragma once
// Turns SDL's mouse, touch and key events into the runtime's touches and back key, so swipes
// reach the game exactly as a phone's fingers would: a mouse drag is one finger, each touch a
// finger, and the arrow keys and WASD play a short one-finger swipe. Escape is the back key, P
// presses the scene's pause button, and a click or tap presses the UI button under it.

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/swipe_gesture.h"
#include "platform/engine/ui/button.h"

namespace desktop {

class InputMapper {
public:
    explicit InputMapper(engine::Runtime& runtime) : runtime_(runtime) {}

    // Feeds one event; false when the event asks to close the window.
    bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // Called once per frame before the runtime steps: advances the keyboard swipes.
    void beginFrame(int windowWidth, int windowHeight);
    // Presses the scene's pause button when one can be pressed (P, or the window losing focus).
    void pressPause();
    // Drawable pixels per window unit, for mouse positions on a high-density display.
    void setPointScale(float x, float y) { pointScale_ = {x, y}; }
    // The button the pointer holds down, for its pressed look.
    const engine::Button* heldButton() const { return held_.get(); }

private:
    static constexpr int kMouseFinger = 0;

    void pointerDown(int finger, engine::vec2 p);
    void pointerUp(int finger, engine::vec2 p);
    void key(SDL_Keycode key);
    int fingerFor(SDL_FingerID id);

    engine::Runtime& runtime_;
    bool mouseDown_ = false;
    engine::vec2 pointScale_{1};
    engine::vec2 pressStart_{0};
    engine::Ref<engine::Button> held_;
    std::vector<engine::vec2> keySwipes_;  // directions waiting their turn
    engine::SwipeGesture swipe_;
    std::vector<engine::Button*> buttons_;
    std::array<SDL_FingerID, 10> touchIds_{};
    std::array<bool, 10> touchUsed_{};
};

}  // namespace desktop

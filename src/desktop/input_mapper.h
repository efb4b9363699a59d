#pragma once
// Turns SDL's mouse, touch and key events into the runtime's touches and back key, so swipes
// reach the game exactly as a phone's fingers would: a mouse drag is one finger, each touch a
// finger, and during a run the arrow keys and WASD play a short one-finger swipe (Space one up).
// Escape is the back key, P presses the scene's pause button, and a click or tap presses the UI
// button under it. Outside a run the keys move a focus over the buttons (arrows, Tab) and Enter or
// Space presses it; a run that stops by itself (a crash) keeps its steering keys for a moment, so
// a jump does not press what came up under it. A game controller plays the same keys: stick and
// d-pad, A, B as back, Start as pause; controllers may come and go at any time.

#include <SDL.h>

#include <array>
#include <vector>

#include "desktop/focus_navigator.h"
#include "platform/engine/runtime.h"
#include "platform/engine/swipe_gesture.h"
#include "platform/engine/ui/button.h"

namespace desktop {

class InputMapper {
public:
    explicit InputMapper(engine::Runtime& runtime) : runtime_(runtime), focus_(runtime) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // Feeds one event; false when the event asks to close the window.
    bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // Called once per frame before the runtime steps: advances the keyboard swipes.
    void beginFrame(int windowWidth, int windowHeight);
    // Presses the scene's pause button when one can be pressed (P, or the window losing focus);
    // false when there is none.
    bool pressPause();
    // Drawable pixels per window unit, for mouse positions on a high-density display.
    void setPointScale(float x, float y) { pointScale_ = {x, y}; }
    // The button the pointer holds down, for its pressed look.
    const engine::Button* heldButton() const { return held_.get(); }
    // The button under the mouse, for its hovered look.
    const engine::Button* hoveredButton() const { return hovered_.get(); }
    // The button the keys or a controller focus, drawn with a frame.
    const engine::Button* focusedButton() { return focus_.focused(); }

private:
    static constexpr int kMouseFinger = 0;
    static constexpr float kLongAgo = -1e9f;

    void pointerDown(int finger, engine::vec2 p);
    void pointerUp(int finger, engine::vec2 p);
    void key(SDL_Keycode key, bool shift = false);
    // A run is going when its pause button can be pressed: keys then steer instead of focusing.
    bool runGoing();
    // The scene's pause button, looked up once per scene.
    engine::Button* pauseButton();
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void controllerButton(Uint8 button);
    void controllerAxis(Uint8 axis, Sint16 value);
    int fingerFor(SDL_FingerID id);

    engine::Runtime& runtime_;
    bool mouseDown_ = false;
    engine::vec2 pointScale_{1};
    engine::vec2 pressStart_{0};
    engine::Ref<engine::Button> held_;
    engine::Ref<engine::Button> hovered_;
    engine::Ref<engine::Button> pause_;
    float steeredAt_ = kLongAgo;  // real time the keys last steered a run (or lingered after it)
    FocusNavigator focus_;
    std::vector<SDL_GameController*> controllers_;
    std::array<int, 2> stickHeld_{};  // -1, 0 or 1 on the left stick's x and y, once per push
    std::vector<engine::vec2> keySwipes_;  // directions waiting their turn
    engine::SwipeGesture swipe_;
    std::vector<engine::Button*> buttons_;
    std::array<SDL_FingerID, 10> touchIds_{};
    std::array<bool, 10> touchUsed_{};
};

}  // namespace desktop

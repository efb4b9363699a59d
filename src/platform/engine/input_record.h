#pragma once
// Every input the game takes from outside, as it arrives: fingers, the back key and presses of UI
// controls (by a pointer at a point, or by a script at a path), the player leaving the app and
// coming back (a window losing and regaining the focus), plus the lines of a scenario that
// change the world around the game (stored settings, the device clock, a restart, a scripted
// network or ad). A recorder registered with the runtime's input sees each one; a replay feeds
// them back at the same frames.

#include <string>

#include "platform/engine/math.h"

namespace engine {

struct InputEvent {
    enum class Kind : uint8_t { FingerDown, FingerMove, FingerUp, FingerCancel, Back, PressAt, PressButton, Script, AppLeft, AppBack };
    Kind kind = Kind::Back;
    int finger = 0;
    vec2 position{0};
    std::string text;  // a button's path, or a scenario line

    static InputEvent at(Kind kind, int finger = 0, vec2 position = vec2(0)) {
        InputEvent e;
        e.kind = kind, e.finger = finger, e.position = position;
        return e;
    }
    static InputEvent named(Kind kind, std::string text) {
        InputEvent e;
        e.kind = kind, e.text = std::move(text);
        return e;
    }
};

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    virtual void record(const InputEvent& event) = 0;
};

}  // namespace engine

#pragma once
// Touch, pointer and back-key input as the game reads it during a frame. A platform back end
// (or a test) feeds raw finger and key events; the frame's first step turns them into touches
// with phases.

#include <vector>

#include "platform/engine/input_record.h"
#include "platform/engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    vec2 position{0};
    vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input();

    // What the game reads.
    int touchCount() const { return int(touches_.size()); }
    // A touch of this frame; an index out of range logs and reads as an ended touch.
    const Touch& touch(int index) const;
    vec2 mousePosition() const { return pointer_; }
    bool pointerHeld() const { return pointerDown_; }
    bool pointerPressedThisFrame() const { return pointerPressed_; }
    bool pointerReleasedThisFrame() const { return pointerReleased_; }
    bool backPressedThisFrame() const { return backPressed_; }

    // What a back end or test feeds; takes effect at the next frame's input step.
    void fingerDown(int fingerId, vec2 position);
    void fingerMove(int fingerId, vec2 position);
    void fingerUp(int fingerId, vec2 position);
    void fingerCancel(int fingerId);
    void pressBack() {
        note(InputEvent::at(InputEvent::Kind::Back));
        backQueued_ = true;
    }

    // The frame's input step.
    void beginFrame();

    // Sees every input fed from now on (nullptr: none).
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    bool recording() const { return recorder_ != nullptr; }
    void note(const InputEvent& event) {
        if (recorder_) recorder_->record(event);
    }

private:
    struct Finger {
        int id;
        vec2 position;
        vec2 reported;  // position at the previous frame
        bool down;      // pressed and not yet reported as ended
        bool began;     // pressed since the last frame
        bool released;
        bool cancelled;
    };
    Finger* finger(int id);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    vec2 pointer_{0};
    bool pointerDown_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    bool backQueued_ = false;
    bool backPressed_ = false;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine

#pragma once
// A one-finger swipe played into the runtime's input over a few frames, as a quick flick of a
// finger would arrive: down, a few moves along the way, up. Scripts, the autoplay bot and the
// desktop's arrow keys all swipe through it, so the game sees nothing but touches.

#include "platform/engine/input.h"

namespace engine {

class SwipeGesture {
public:
    static constexpr int kFinger = 90;

    void start(vec2 from, vec2 delta, int frames = 4) {
        from_ = from;
        delta_ = delta;
        frames_ = frames < 1 ? 1 : frames;
        step_ = 0;
        active_ = true;
    }
    bool active() const { return active_; }

    // Call once per frame before the runtime steps.
    void advance(Input& input) {
        if (!active_) return;
        if (step_ == 0)
            input.fingerDown(kFinger, from_);
        else if (step_ <= frames_)
            input.fingerMove(kFinger, from_ + delta_ * (float(step_) / float(frames_)));
        else {
            input.fingerUp(kFinger, from_ + delta_);
            active_ = false;
        }
        ++step_;
    }

private:
    vec2 from_{0}, delta_{0};
    int frames_ = 4, step_ = 0;
    bool active_ = false;
};

}  // namespace engine

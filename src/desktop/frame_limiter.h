#pragma once
// Holds the window to a frame rate by sleeping until each frame is due. A frame that comes late
// starts the count again from now, so a slow frame is not followed by a burst of quick ones.

#include <chrono>

namespace desktop {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // 0 frames per second: no limit.
    explicit FrameLimiter(double fps = 0) { setRate(fps); }
    void setRate(double fps);
    bool limiting() const { return period_.count() > 0; }
    double rate() const { return limiting() ? 1.0 / std::chrono::duration<double>(period_).count() : 0; }

    // When the next frame is due, `now` being the time the last one ended; the limiter moves on
    // to the frame after it.
    Clock::time_point next(Clock::time_point now);
    // Sleeps until the next frame is due.
    void wait();

private:
    Clock::duration period_{0};
    Clock::time_point due_{};
};

}  // namespace desktop

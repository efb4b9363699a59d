/*
 * Steps the due time by whole periods instead of from each wake-up, so small oversleeps do not add
 * up.
 */
#include "desktop/frame_limiter.h"

#include <thread>

namespace desktop {

void FrameLimiter::setRate(double fps) {
    period_ = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                      : Clock::duration(0);
    due_ = {};
}

FrameLimiter::Clock::time_point FrameLimiter::next(Clock::time_point now) {
    if (!limiting()) return now;
    due_ = due_ == Clock::time_point{} ? now + period_ : due_ + period_;
    // With a 10 ms period and 110 due last, a call at 125 finds 120 already past and returns 125;
    // the next is due at 135.
    if (due_ < now) due_ = now;
    return due_;
}

void FrameLimiter::wait() {
    if (!limiting()) return;
    std::this_thread::sleep_until(next(Clock::now()));
}

}  // namespace desktop

#pragma once
// A clock that stands still until told otherwise, in a zone with a fixed offset: for tests,
// benchmarks and scripted runs.
//
// It can also follow a runtime's real time, so a test that steps the runtime by 90 seconds sees
// the clock 90 seconds later as well.

#include "platform/clock/clock.h"

namespace engine {
class Runtime;
}

namespace platform {

class FixedClock : public Clock {
public:
    // Starts at 2024-01-01 00:00:00 UTC in a zone at UTC.
    FixedClock();
    explicit FixedClock(DateTime utc, int zoneOffsetMinutes = 0);

    // Sets now: a Local or Unspecified moment is taken as local wall-clock time.
    void set(const DateTime& moment);
    // Moves the clock on (or back); a move past the ends of the calendar stops at them.
    void advance(int64_t seconds);
    void advanceTicks(int64_t ticks);
    void setZoneOffsetMinutes(int minutes) { offset_ = minutes * kTicksPerMinute; }

    // From now on, the clock also moves with `runtime`'s real time (nullptr stops following).
    // The runtime must outlive the clock or be unfollowed first.
    void followRuntime(const engine::Runtime* runtime);

    int64_t utcTicksNow() const override;
    int64_t offsetAtUtc(int64_t) const override { return offset_; }
    int64_t offsetAtLocal(int64_t) const override { return offset_; }

private:
    int64_t runtimeTicks() const;

    int64_t utc_;
    int64_t offset_ = 0;
    const engine::Runtime* runtime_ = nullptr;
    int64_t runtimeAnchor_ = 0;
};

}  // namespace platform

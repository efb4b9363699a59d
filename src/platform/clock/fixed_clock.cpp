/*
 * Computes now as utc_ plus the runtime time that has passed since runtimeAnchor_. Without a
 * runtime both readings are 0 and the clock stands still.
 */
#include "platform/clock/fixed_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/runtime.h"

namespace platform {

FixedClock::FixedClock() : FixedClock(DateTime::fromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)) {}

FixedClock::FixedClock(DateTime utc, int zoneOffsetMinutes) : offset_(zoneOffsetMinutes * kTicksPerMinute) {
    set(utc);
}

void FixedClock::set(const DateTime& moment) {
    // Uses the zone offset in force at this call; changing the zone later leaves the instant as it
    // is.
    utc_ = moment.kind == DateTimeKind::Utc ? moment.ticks : moment.ticks - offset_;
    runtimeAnchor_ = runtimeTicks();
}

namespace {

// Ticks of 0001-01-01 to the end of 9999-12-31, the calendar a date can be written in.
constexpr int64_t kLastTick = 3155378975999999999;

// Compares as doubles before the cast, because casting a double beyond the int64_t range is
// undefined.
int64_t clampTicks(double ticks) { return ticks <= 0 ? 0 : ticks >= double(kLastTick) ? kLastTick : int64_t(ticks); }

}  // namespace

void FixedClock::advance(int64_t seconds) {
    int64_t ticks = 0;
    // A product too large becomes the length of the whole calendar, enough to reach either end.
    if (__builtin_mul_overflow(seconds, kTicksPerSecond, &ticks)) ticks = seconds < 0 ? -kLastTick : kLastTick;
    advanceTicks(ticks);
}

void FixedClock::advanceTicks(int64_t ticks) {
    int64_t moved = 0;
    utc_ = __builtin_add_overflow(utc_, ticks, &moved) ? (ticks < 0 ? 0 : kLastTick) : std::clamp(moved, int64_t(0), kLastTick);
}

void FixedClock::followRuntime(const engine::Runtime* runtime) {
    // Must come first: it banks the time gained from the old runtime before runtime_ and the
    // anchor change. Following from 30 s, a runtime at 120 s adds 90 s.
    utc_ = utcTicksNow();
    runtime_ = runtime;
    runtimeAnchor_ = runtimeTicks();
}

int64_t FixedClock::runtimeTicks() const {
    if (!runtime_) return 0;
    const double ticks = double(runtime_->time().realtimeSinceStartup) * double(kTicksPerSecond);
    return std::isfinite(ticks) ? clampTicks(std::round(ticks)) : 0;
}

int64_t FixedClock::utcTicksNow() const { return utc_ + runtimeTicks() - runtimeAnchor_; }

}  // namespace platform

#include "platform/clock/fixed_clock.h"

#include <cmath>

#include "platform/engine/runtime.h"

namespace platform {

FixedClock::FixedClock() : FixedClock(DateTime::fromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)) {}

FixedClock::FixedClock(DateTime utc, int zoneOffsetMinutes) : offset_(zoneOffsetMinutes * kTicksPerMinute) {
    set(utc);
}

void FixedClock::set(const DateTime& moment) {
    utc_ = moment.kind == DateTimeKind::Utc ? moment.ticks : moment.ticks - offset_;
    runtimeAnchor_ = runtimeTicks();
}

void FixedClock::followRuntime(const engine::Runtime* runtime) {
    utc_ = utcTicksNow();
    runtime_ = runtime;
    runtimeAnchor_ = runtimeTicks();
}

int64_t FixedClock::runtimeTicks() const {
    return runtime_ ? std::llround(double(runtime_->time().realtimeSinceStartup) * kTicksPerSecond) : 0;
}

int64_t FixedClock::utcTicksNow() const { return utc_ + runtimeTicks() - runtimeAnchor_; }

}  // namespace platform

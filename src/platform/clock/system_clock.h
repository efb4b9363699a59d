#pragma once
// The machine's clock and time zone.

#include "platform/clock/clock.h"

namespace platform {

class SystemClock : public Clock {
public:
    int64_t utcTicksNow() const override;
    int64_t offsetAtUtc(int64_t utcTicks) const override;
    int64_t offsetAtLocal(int64_t localTicks) const override;
};

}  // namespace platform

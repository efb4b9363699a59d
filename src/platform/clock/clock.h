#pragma once
// The clock the game reads: UTC now, local now and the zone offset in force.
//
// Game code asks Clock::current(). The program runs on the system clock; tests install a
// FixedClock so that nothing reads the wall clock.

#include <cstdint>

#include "platform/clock/date_time.h"

namespace platform {

class Clock {
public:
    Clock() = default;
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The clock in use: the system clock until another one is set.
    static Clock& current();
    // Makes `clock` the one in use (nullptr returns to the system clock). The caller keeps
    // ownership; a clock being destroyed stops being current by itself.
    static void setCurrent(Clock* clock);

    // Now, as UTC ticks.
    virtual int64_t utcTicksNow() const = 0;
    // The zone offset (local minus UTC, in ticks) in force at a UTC instant ...
    virtual int64_t offsetAtUtc(int64_t utcTicks) const = 0;
    // ... and at a local wall-clock time.
    virtual int64_t offsetAtLocal(int64_t localTicks) const = 0;

    DateTime utcNow() const { return {utcTicksNow(), DateTimeKind::Utc}; }
    DateTime localNow() const;
    // The zone offset in force now, in ticks.
    int64_t zoneOffsetTicks() const { return offsetAtUtc(utcTicksNow()); }
    int zoneOffsetMinutes() const { return int(zoneOffsetTicks() / kTicksPerMinute); }

    // Converts between the kinds; an Unspecified moment counts as local time.
    DateTime toLocal(const DateTime& moment) const;
    DateTime toUtc(const DateTime& moment) const;
};

}  // namespace platform

/*
 * Converts between UTC and local clock faces, using the offsets that a concrete clock supplies.
 */
#include "platform/clock/clock.h"

#include "platform/clock/system_clock.h"
#include "platform/current_service.h"

namespace platform {
namespace {
using Current = CurrentService<Clock, SystemClock>;
}

Clock::~Clock() { Current::forget(this); }

Clock& Clock::current() { return Current::get(); }

void Clock::setCurrent(Clock* clock) { Current::set(clock); }

DateTime Clock::localNow() const {
    // Read once, so that the offset is the one for this very instant.
    int64_t utc = utcTicksNow();
    return {utc + offsetAtUtc(utc), DateTimeKind::Local};
}

DateTime Clock::toLocal(const DateTime& moment) const {
    if (moment.kind != DateTimeKind::Utc) return {moment.ticks, DateTimeKind::Local};
    return {moment.ticks + offsetAtUtc(moment.ticks), DateTimeKind::Local};
}

DateTime Clock::toUtc(const DateTime& moment) const {
    if (moment.kind == DateTimeKind::Utc) return moment;
    // The ticks are still a local face here, hence offsetAtLocal: 12:00 at UTC+2 becomes 10:00
    // UTC.
    return {moment.ticks - offsetAtLocal(moment.ticks), DateTimeKind::Utc};
}

}  // namespace platform

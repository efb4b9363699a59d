#include "platform/clock/clock.h"

#include "platform/clock/system_clock.h"

namespace platform {
namespace {
Clock* g_current = nullptr;

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}
}  // namespace

Clock::~Clock() {
    if (g_current == this) g_current = nullptr;
}

Clock& Clock::current() { return g_current ? *g_current : systemClock(); }

void Clock::setCurrent(Clock* clock) { g_current = clock; }

DateTime Clock::localNow() const {
    int64_t utc = utcTicksNow();
    return {utc + offsetAtUtc(utc), DateTimeKind::Local};
}

DateTime Clock::toLocal(const DateTime& moment) const {
    if (moment.kind != DateTimeKind::Utc) return {moment.ticks, DateTimeKind::Local};
    return {moment.ticks + offsetAtUtc(moment.ticks), DateTimeKind::Local};
}

DateTime Clock::toUtc(const DateTime& moment) const {
    if (moment.kind == DateTimeKind::Utc) return moment;
    return {moment.ticks - offsetAtLocal(moment.ticks), DateTimeKind::Utc};
}

}  // namespace platform

/*
 * Converts between calendar fields and ticks with integer arithmetic alone, in 400-year eras of
 * 146097 days. Both directions count years from 1 March and shift by the same 306 days, so they
 * must change together.
 */
#include "platform/clock/date_time.h"

namespace platform {
namespace {

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count to the year before, which puts the leap day last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // 1 March gives 0 and 1 January 306, so 0001-01-01 comes out as day 0.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era/doe count from 0000-03-01; 0001-01-01 is 306 days later.
    return era * 146097 + doe - 306;
}

}  // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    int64_t days = daysFromCivil(year, month, day);
    return {days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond, kind};
}

CivilTime DateTime::civil() const {
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    // Division rounds toward zero; tick -1 must be the last tick of day -1.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days first: day 1460, a 29 February, gives 1459 / 365 = 3, still the
    // fourth year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilTime c;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(yoe + era * 400 + (c.month <= 2));
    c.hour = int(rest / kTicksPerHour);
    c.minute = int(rest / kTicksPerMinute % 60);
    c.second = int(rest / kTicksPerSecond % 60);
    c.subSecondTicks = rest % kTicksPerSecond;
    return c;
}

}  // namespace platform

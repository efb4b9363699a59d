#pragma once
// A moment as a clock face shows it: a count of 100-nanosecond ticks since 0001-01-01 00:00:00
// on the calendar its kind names (UTC for Utc, the local wall clock for Local, no particular
// zone for Unspecified), covering the years 1 to 9999.
//
// Differences of two moments compare their clock faces, whatever their kinds; that is how
// elapsed times are taken (both sides local in the game).

#include <cstdint>

namespace platform {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// 9999-12-31 23:59:59.9999999, the last tick of the calendar.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// 1970-01-01 00:00:00.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int64_t subSecondTicks = 0;
};

struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The moment at the given calendar date and time of day. Fields are not range-checked
    // beyond what the arithmetic needs: use valid dates.
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    CivilTime civil() const;
    int year() const { return civil().year; }
    int month() const { return civil().month; }
    int day() const { return civil().day; }
    int hour() const { return int(ticks / kTicksPerHour % 24); }
    int minute() const { return int(ticks / kTicksPerMinute % 60); }
    int second() const { return int(ticks / kTicksPerSecond % 60); }

    DateTime addTicks(int64_t delta) const { return {ticks + delta, kind}; }
    DateTime addSeconds(int64_t seconds) const { return addTicks(seconds * kTicksPerSecond); }

    bool inRange() const { return ticks >= 0 && ticks <= kMaxTicks; }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Ticks from `from` to `to` (positive when `to` is later).
inline int64_t ticksBetween(const DateTime& from, const DateTime& to) { return to.ticks - from.ticks; }

}  // namespace platform

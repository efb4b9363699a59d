/*
 * Covers calendar arithmetic and the clocks the game can read time from. Dates are held as ticks
 * counted from the start of year 1, and the first test ties known dates to their tick counts in
 * both directions. The fixed clock holds a UTC instant and a zone offset in minutes, from which
 * local time follows; it moves by hand or along with a runtime. The remaining tests cover which
 * clock is current and whether the system clock's two offset lookups agree.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock/fixed_clock.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/stepping.h"

using namespace platform;

TEST(Clock, CivilDatesRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
    };
    // The cases include both ends of the range and a leap day. For 2000, 730,178 days and 45,015 s
    // (12:30:15) at ten million ticks a second give the count listed. The last case is the start
    // of the final second, hence kTicksPerSecond - 1 below the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1922, 3, 1, 0, 0, 0, 606'259'296'000'000'000},
        {1970, 1, 1, 0, 0, 0, kUnixEpochTicks},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
        {9999, 12, 31, 23, 59, 59, kMaxTicks - (kTicksPerSecond - 1)},
    };
    for (const Case& c : cases) {
        DateTime t = DateTime::fromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks, c.ticks) << c.y;
        CivilTime back = t.civil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.mo);
        EXPECT_EQ(back.day, c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
    }
}

TEST(Clock, FixedClockSetsAdvancesAndChangesZone) {
    FixedClock clock(DateTime::fromCivil(2021, 6, 1, 7, 0, 0, DateTimeKind::Utc), 5 * 60);
    EXPECT_EQ(clock.utcNow(), DateTime::fromCivil(2021, 6, 1, 7, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.localNow(), DateTime::fromCivil(2021, 6, 1, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.zoneOffsetMinutes(), 300);

    clock.advance(90);
    EXPECT_EQ(clock.localNow(), DateTime::fromCivil(2021, 6, 1, 12, 1, 30, DateTimeKind::Local));
    clock.setZoneOffsetMinutes(-7 * 60);  // travelling: the instant stays, the wall clock moves
    EXPECT_EQ(clock.localNow(), DateTime::fromCivil(2021, 6, 1, 0, 1, 30, DateTimeKind::Local));
    // A local time is turned into UTC with the zone in force, so midnight at seven hours behind
    // UTC is stored as 07:00 UTC.
    clock.set(DateTime::fromCivil(2022, 1, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.utcNow(), DateTime::fromCivil(2022, 1, 1, 7, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.toUtc(clock.localNow()), clock.utcNow());
    EXPECT_EQ(clock.toLocal(clock.utcNow()), clock.localNow());
}

TEST(Clock, FixedClockMovesStopAtTheEndsOfTheCalendar) {
    FixedClock clock;
    // This many seconds does not fit in 64 bits once turned into ticks, so the clock has to clamp
    // and not wrap round.
    clock.advance(INT64_MAX);
    EXPECT_EQ(clock.utcNow().year(), 9999);
    clock.advance(1);
    EXPECT_EQ(clock.utcNow().year(), 9999);
    clock.advance(INT64_MIN);
    EXPECT_EQ(clock.utcNow().year(), 1);
    // This call takes ticks, not seconds, and starts from the lower end, where any step back must
    // leave the clock in year 1.
    clock.advanceTicks(INT64_MIN);
    EXPECT_EQ(clock.utcNow().year(), 1);
}

TEST(Clock, FixedClockCanFollowTheRuntime) {
    engine::Runtime runtime;
    FixedClock clock(DateTime::fromCivil(2021, 6, 1, 0, 0, 0, DateTimeKind::Utc));
    engine::frames(runtime, 10, 0.1f);  // before following: no effect
    clock.followRuntime(&runtime);
    const DateTime start = clock.utcNow();
    EXPECT_EQ(start, DateTime::fromCivil(2021, 6, 1, 0, 0, 0, DateTimeKind::Utc));
    // A step of 0.25 s is exact in binary, so the steps add up without rounding and the ticks can
    // be compared for equality.
    engine::seconds(runtime, 90, 0.25f);
    EXPECT_EQ(clock.utcNow().ticks - start.ticks, 90 * kTicksPerSecond);
    // The clock keeps the time it reached when it stops following; later frames do not move it.
    clock.followRuntime(nullptr);
    engine::frames(runtime, 10, 0.1f);
    EXPECT_EQ(clock.utcNow().ticks - start.ticks, 90 * kTicksPerSecond);
}

TEST(Clock, CurrentIsTheSystemClockUnlessOneIsSet) {
    Clock& system = Clock::current();
    EXPECT_NE(dynamic_cast<SystemClock*>(&system), nullptr);
    {
        // The inner scope matters: the fixed clock is never unset by hand, so the check after it
        // shows that its destruction brings the system clock back.
        FixedClock fixed;
        Clock::setCurrent(&fixed);
        EXPECT_EQ(&Clock::current(), &fixed);
    }
    EXPECT_EQ(&Clock::current(), &system);
}

TEST(Clock, SystemClockOffsetsAgreeBothWays) {
    // Whatever zone this machine is in, a UTC instant and its local wall time give one offset
    // (outside the hour a daylight-saving change makes ambiguous).
    SystemClock clock;
    const int64_t utc = DateTime::fromCivil(2021, 1, 15, 12, 0, 0).ticks;
    const int64_t offset = clock.offsetAtUtc(utc);
    // The second lookup takes local ticks, and UTC plus the offset is local time.
    EXPECT_EQ(clock.offsetAtLocal(utc + offset), offset);
    EXPECT_LE(std::abs(offset), 14 * kTicksPerHour);
}

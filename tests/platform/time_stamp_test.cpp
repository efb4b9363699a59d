/*
 * Checks how a moment becomes a signed 64-bit number written as decimal text, and how that text is
 * read back. A FixedClock supplies both the current time and the zone offset, so each result
 * depends on the test's own numbers and not on the machine. The later tests build on the round
 * trip: elapsed seconds, the fallback for malformed text, and the countdown text.
 */
#include <gtest/gtest.h>

#include "platform/clock/fixed_clock.h"
#include "platform/clock/time_stamp.h"
#include "platform/engine/log.h"

using namespace platform;

namespace {

DateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::fromCivil(y, mo, d, h, mi, s, DateTimeKind::Local);
}

TEST(TimeStamp, TheTwoStoredExamples) {
    FixedClock clock(DateTime::fromCivil(2021, 6, 1, 7, 0, 0, DateTimeKind::Utc), 5 * 60);
    EXPECT_EQ(clock.localNow(), local(2021, 6, 1, 12));
    // Adding 2^63 gives 637581276000000000, the ticks of 07:00 UTC: a local stamp stores the UTC
    // instant with the top bit set, not the 12:00 on the wall.
    EXPECT_EQ(nowTimeStampText(clock), "-8585790760854775808");
    EXPECT_EQ(parseTimeStamp("-8585790760854775808", clock), local(2021, 6, 1, 12));

    EXPECT_EQ(DateTime::fromCivil(1922, 3, 1), kDefaultTimeStamp);
    EXPECT_EQ(timeStampText(kDefaultTimeStamp, clock), kDefaultTimeStampText);
    EXPECT_EQ(parseTimeStamp(kDefaultTimeStampText, clock), kDefaultTimeStamp);
}

TEST(TimeStamp, LocalStampsRoundTripInZonesEastAndWest) {
    struct Case {
        int offsetMinutes;
        DateTime moment;
    };
    const Case cases[] = {
        {5 * 60, local(2021, 6, 1, 12)},
        {-7 * 60, local(2021, 6, 1, 12)},
        {-7 * 60, local(2024, 2, 29, 23, 59, 59)},
        {5 * 60, local(1, 1, 1, 3, 0, 0)},      // before the UTC epoch of the calendar: 2^62 added
        {-7 * 60, local(9999, 12, 31, 20, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offsetMinutes << " min, ticks " << c.moment.ticks);
        FixedClock clock(c.moment, c.offsetMinutes);
        const int64_t packed = packTimeStamp(c.moment, clock);
        EXPECT_LT(packed, 0);  // the local kind sets the top bit
        // Only the two kind bits are left after the shift, and 2 means local. The year 1 case
        // keeps this too: 03:00 less five hours is two hours before the calendar starts,
        // -72000000000 ticks, and adding 2^62 brings that back to a positive number below bit 62.
        EXPECT_EQ(uint64_t(packed) >> 62, 2u);
        EXPECT_EQ(parseTimeStamp(timeStampText(c.moment, clock), clock), c.moment);
    }

    // A UTC stamp keeps its instant and kind; the low bits are its ticks as they stand.
    FixedClock clock(local(2021, 6, 1), -7 * 60);
    const DateTime utc = DateTime::fromCivil(2021, 6, 1, 7, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(uint64_t(packTimeStamp(utc, clock)), uint64_t(utc.ticks) | (uint64_t(1) << 62));
    EXPECT_EQ(parseTimeStamp(timeStampText(utc, clock), clock), utc);
}

TEST(TimeStamp, StampsReadInAnotherZoneShowThatZonesLocalTime) {
    FixedClock east(local(2021, 6, 1, 12), 5 * 60);
    const std::string text = nowTimeStampText(east);
    FixedClock west(local(2021, 6, 1), -7 * 60);
    EXPECT_EQ(parseTimeStamp(text, west), local(2021, 6, 1, 0));  // 07:00 UTC is midnight at UTC-07:00
}

TEST(TimeStamp, NinetySecondsElapseInAnyZone) {
    for (int offset : {0, 5 * 60, -7 * 60}) {
        SCOPED_TRACE(offset);
        // Ninety seconds from 23:59:00 end at 00:00:30 the next day, so the difference has to hold
        // across midnight.
        FixedClock clock(local(2021, 6, 1, 23, 59, 0), offset);
        const std::string stored = nowTimeStampText(clock);
        clock.advance(90);
        EXPECT_EQ(elapsedSecondsSince(parseTimeStamp(stored, clock), clock), 90);
    }
}

TEST(TimeStamp, ElapsedSecondsAreTheFloor) {
    const DateTime t = local(2021, 6, 1);
    EXPECT_EQ(elapsedSeconds(t, t.addTicks(kTicksPerSecond - 1)), 0);
    // One tick back is already -1; a division that truncates toward zero would give 0 here.
    EXPECT_EQ(elapsedSeconds(t, t.addTicks(-1)), -1);
    EXPECT_EQ(elapsedSeconds(t, t.addSeconds(-90)), -90);
    // An absent stamp reads as 1922-03-01: long ago.
    FixedClock clock(local(2021, 6, 1), 0);
    EXPECT_GT(elapsedSecondsSince(kDefaultTimeStamp, clock), int64_t(365) * 24 * 3600);
}

TEST(TimeStamp, MalformedTextReadsAsTheDefaultWithALogLine) {
    FixedClock clock;
    // The last text is 2^62 - 1: it fits 64 bits and is all digits, but its ticks lie far beyond
    // the year 9999. The twenty nines overflow 64 bits instead.
    const char* cases[] = {"", "abc", "12x", " 12", "+12", "1.5", "99999999999999999999", "-", "4611686018427387903"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        EXPECT_EQ(parseTimeStamp(text, clock), kDefaultTimeStamp);
        EXPECT_TRUE(log.contains(std::string("Stored time \"") + text + "\""));
    }
    // The same bad text read again (a countdown reads every frame) is not logged again.
    engine::LogCapture log;
    // The loop has just read this text, and the capture is new, so the memory of what was logged
    // must live outside the capture.
    parseTimeStamp("4611686018427387903", clock);
    EXPECT_TRUE(log.lines().empty());
}

// Hours do not wrap into days, so 360000 seconds give 100:00:00, and a time already past shows as
// zero.
TEST(TimeStamp, RemainingTimeText) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},          {61, "00:01:01"},  {3599, "00:59:59"},
        {3600, "01:00:00"},    {86399, "23:59:59"},       {86400, "24:00:00"}, {360000, "100:00:00"},
        {-1, "00:00:00"},      {-3700, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(remainingTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace

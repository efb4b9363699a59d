#pragma once
// Packed time stamps: how moments are kept in stored settings.
//
// A stamp is a signed 64-bit integer written in plain decimal. Bits 62-63 hold the kind (00
// unspecified, 01 UTC, 10 local); bits 0-61 hold 100-ns ticks since 0001-01-01. For the local
// kind the ticks are the UTC instant (local time minus the zone offset in force), with 2^62 added
// when that is negative, so stamps of local moments read as negative numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"
#include "platform/clock/date_time.h"

namespace platform {

// 1922-03-01 00:00:00, unspecified kind: what a countdown reads when no stamp was stored.
inline constexpr DateTime kDefaultTimeStamp{606'259'296'000'000'000, DateTimeKind::Unspecified};
inline constexpr std::string_view kDefaultTimeStampText = "606259296000000000";

int64_t packTimeStamp(const DateTime& moment, const Clock& clock = Clock::current());
// The moment a packed value stands for (local stamps come back in the clock's local time);
// nullopt when it names no moment of the calendar.
std::optional<DateTime> unpackTimeStamp(int64_t packed, const Clock& clock = Clock::current());

// The decimal text of a packed stamp, as stored.
std::string timeStampText(const DateTime& moment, const Clock& clock = Clock::current());
// Reads a stored stamp text. Anything that is not a decimal 64-bit integer naming a moment of
// the calendar reads as kDefaultTimeStamp, with a log line.
DateTime parseTimeStamp(std::string_view text, const Clock& clock = Clock::current());

// The stamp of the clock's local now, as the game stores it.
std::string nowTimeStampText(const Clock& clock = Clock::current());

// Whole seconds from `since` to `now` (the floor, so it may be negative).
int64_t elapsedSeconds(const DateTime& since, const DateTime& now);
// Whole seconds from `since` to the clock's local now.
int64_t elapsedSecondsSince(const DateTime& since, const Clock& clock = Clock::current());

// A count of seconds as "hh:mm:ss" (each part at least two digits; hours may have more).
// A negative count shows as 00:00:00.
std::string remainingTimeText(int64_t seconds);

}  // namespace platform

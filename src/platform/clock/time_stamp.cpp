/*
 * Packs a moment into 64 bits, with the ticks in the lower 62 and the kind in the top two, and
 * writes it as decimal text. A local time is stored as its UTC instant and gets the reading
 * clock's offset back, so its face can differ in another zone. Text that can't be read gives
 * kDefaultTimeStamp instead of an error.
 */
#include "platform/clock/time_stamp.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr uint64_t kKindUtc = uint64_t(1) << 62;
// This is the sign bit, so a packed local time is a negative number.
constexpr uint64_t kKindLocal = uint64_t(1) << 63;
constexpr uint64_t kTicksMask = kKindUtc - 1;
// About 4.6e18, well above kMaxTicks at about 3.2e18, so a negative instant wrapped by it can't be
// mistaken for a real date.
constexpr int64_t kTicksCeiling = int64_t(1) << 62;

// Rounds down, not toward zero: -1 tick is second -1, not second 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The last unreadable text that was logged, so a countdown reading it every frame logs it once.
std::optional<std::string>& lastBadText() {
    static std::optional<std::string> text;
    return text;
}

DateTime rejected(std::string_view text, const char* why) {
    // An unset optional differs from every text, even an empty one, so the first bad text is
    // logged too.
    if (lastBadText() != text) {
        lastBadText() = std::string(text);
        engine::log("Stored time \"", text, "\" ", why, "; reading it as 1922-03-01 00:00:00");
    }
    return kDefaultTimeStamp;
}

}  // namespace

int64_t packTimeStamp(const DateTime& moment, const Clock& clock) {
    switch (moment.kind) {
        case DateTimeKind::Utc:
            return int64_t((uint64_t(moment.ticks) & kTicksMask) | kKindUtc);
        case DateTimeKind::Local: {
            int64_t utc = moment.ticks - clock.offsetAtLocal(moment.ticks);
            // East of UTC the first hours of the calendar fall before tick 0: midnight at UTC+1 is
            // stored as 2^62 less one hour.
            if (utc < 0) utc += kTicksCeiling;
            return int64_t((uint64_t(utc) & kTicksMask) | kKindLocal);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return int64_t(uint64_t(moment.ticks) & kTicksMask);
}

std::optional<DateTime> unpackTimeStamp(int64_t packed, const Clock& clock) {
    const uint64_t bits = uint64_t(packed);
    int64_t ticks = int64_t(bits & kTicksMask);
    DateTime moment;
    // Tested before the UTC bit, so a value with both bits set reads as local.
    if (bits & kKindLocal) {
        // A UTC instant just before 0001-01-01 was stored with 2^62 added.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        moment = {ticks + clock.offsetAtUtc(ticks), DateTimeKind::Local};
    } else {
        moment = {ticks, bits & kKindUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified};
    }
    // The 62 bits reach past the year 9999, and adding the offset can also push a local time over
    // either end.
    if (!moment.inRange()) return std::nullopt;
    return moment;
}

std::string timeStampText(const DateTime& moment, const Clock& clock) {
    return std::to_string(packTimeStamp(moment, clock));
}

DateTime parseTimeStamp(std::string_view text, const Clock& clock) {
    int64_t packed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and only the end
    // check rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return rejected(text, "is not a decimal 64-bit integer");
    std::optional<DateTime> moment = unpackTimeStamp(packed, clock);
    if (!moment) return rejected(text, "names no date between the years 1 and 9999");
    return *moment;
}

std::string nowTimeStampText(const Clock& clock) { return timeStampText(clock.localNow(), clock); }

// Negative when now is earlier; half a second before gives -1.
int64_t elapsedSeconds(const DateTime& since, const DateTime& now) {
    return floorDiv(ticksBetween(since, now), kTicksPerSecond);
}

int64_t elapsedSecondsSince(const DateTime& since, const Clock& clock) {
    return elapsedSeconds(since, clock.localNow());
}

// Hours don't roll over into days: 90061 seconds give "25:01:01".
std::string remainingTimeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // The longest result has 16 digits of hours and 22 characters in all, so it fits.
    char text[32];
    int n = std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                          static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return std::string(text, size_t(n));
}

}  // namespace platform

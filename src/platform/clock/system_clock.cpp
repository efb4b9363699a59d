#include "platform/clock/system_clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

int64_t SystemClock::utcTicksNow() const {
    using namespace std::chrono;
    using Ticks = duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    auto since = duration_cast<Ticks>(system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count();
}

int64_t SystemClock::offsetAtUtc(int64_t utcTicks) const {
    std::time_t t = std::time_t(floorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return int64_t(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t SystemClock::offsetAtLocal(int64_t localTicks) const {
    // Let the C library resolve the wall-clock time (and its daylight-saving state) to an instant.
    DateTime wall{localTicks, DateTimeKind::Local};
    CivilTime c = wall.civil();
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    local.tm_isdst = -1;
    std::mktime(&local);  // fills in tm_gmtoff; on failure it stays 0
    return int64_t(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace platform

// Stored setting strings the game parses: packed time stamps and the offered-achievement list.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/clock/fixed_clock.h"
#include "platform/clock/time_stamp.h"
#include "progression/achievement_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratchFolder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A clock that stands still makes an input give the same result on every run, so a saved crash
    // can be replayed.
    static platform::FixedClock clock(platform::DateTime::fromCivil(2024, 5, 1, 12, 0, 0, platform::DateTimeKind::Utc), 330);
    const platform::DateTime moment = platform::parseTimeStamp(text, clock);
    // The seconds left of a day: 3600 elapsed leave 82800, and 90000 elapsed pass -3600, so
    // negative amounts are tried as well.
    platform::remainingTimeText(24 * 3600 - platform::elapsedSecondsSince(moment, clock));
    // A stamp read back is written the same way again.
    if (moment != platform::kDefaultTimeStamp && moment.kind == platform::DateTimeKind::Local &&
        platform::parseTimeStamp(platform::timeStampText(moment, clock), clock) != moment)
        std::abort();
    // For a list of 0 every position fails the check below, so only a refusal or an empty offer
    // gets through.
    for (size_t listSize : {size_t(0), size_t(3), size_t(12)})
        if (const auto offer = ParseOfferedIndexes(text, listSize))
            for (int position : *offer)
                if (position < 0 || size_t(position) >= listSize) std::abort();
    return 0;
}

// The schedule of reminder notifications kept in the data folder, read at start and written back.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/engine/runtime.h"
#include "platform/notifications/notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratch("notifications.json", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Runtime runtime;
    runtime.app().persistentDataPath = fuzz::scratchFolder();
    auto& notifications = platform::Notifications::of(runtime);
    notifications.registerChannel({"day1", "Reminder"});
    notifications.update(platform::Notifications::kCheckEverySeconds);
    return 0;
}

// The remote configuration: a body as the network answers it, and the same bytes as the copy
// kept in the data folder from an earlier start.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/engine/runtime.h"
#include "platform/remote_config/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeScratch("remote_config.json", bytes);
    engine::Runtime runtime;
    runtime.app().persistentDataPath = fuzz::scratchFolder();
    platform::RemoteConfig config(runtime);  // reads the kept copy
    config.getInt("updateCounter", 0);
    config.apply(bytes);
    config.getString("admobBanner", "");
    config.getBool("showAds", false);
    return 0;
}

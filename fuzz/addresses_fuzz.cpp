// The addresses file of the data folder.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/config/service_addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::writeScratch("addresses.json", std::string_view(reinterpret_cast<const char*>(data), size));
    // The result is dropped and no value is checked, so only a crash or an escaping exception
    // counts as a failure.
    platform::ServiceAddresses::load(path);
    return 0;
}

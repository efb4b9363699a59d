// Feeds arbitrary bytes to the promotion descriptor reader: it must never crash, and whatever it
// accepts must be consistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "crosspromo/cross_promo_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto desc = ParseCrossPromoDescriptor(text, "com.unicornrun.game", &reason);
    if (desc) {
        if (desc->AppsCount < 0 || desc->Items.size() > size_t(desc->AppsCount)) std::abort();
        for (const auto& item : desc->Items)
            if (item.Id == "com.unicornrun.game") std::abort();
    } else if (reason.empty()) {
        std::abort();
    }
    return 0;
}

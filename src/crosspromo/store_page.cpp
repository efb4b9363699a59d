/*
 * Joins the scheme and host cut from the configured prefix, a fixed path and the encoded id; the
 * button action builds the address when it is pressed, not when it is made.
 */
#include "crosspromo/store_page.h"

#include "platform/config/service_addresses.h"
#include "progression/open_address.h"

namespace {

// "https://host:port" of an address; "" when it has no scheme and host.
std::string originOf(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return {};
    const size_t end = address.find_first_of("/?#", scheme + 3);
    if (end == scheme + 3) return {};
    return std::string(address.substr(0, end));
}

}  // namespace

std::string UrlEncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so a byte above 127 stays positive and its shifted half stays within kHex's 16
    // digits; a space (0x20) becomes "%20".
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string StoreAppDetailsAddress(std::string_view id) {
    const std::string store = originOf(platform::ServiceAddresses::current().storePagePrefix);
    if (store.empty()) return {};
    return store + "/store/apps/details?id=" + UrlEncodeQueryValue(id);
}

std::function<void()> OpenStorePageAction(std::string id) {
    return [id = std::move(id)] { OpenPage(StoreAppDetailsAddress(id), "promoted app's store page"); };
}

/*
 * Reads the service addresses from a JSON object of strings and holds the process-wide copy in
 * use. load fills a fresh value whose fields start empty, so each early return gives a result with
 * no address set. It never changes current(); the caller assigns the result there.
 */
#include "platform/config/service_addresses.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/log.h"
#include "platform/files/data_files.h"

namespace platform {

ServiceAddresses& ServiceAddresses::current() {
    static ServiceAddresses addresses;
    return addresses;
}

ServiceAddresses ServiceAddresses::load(const std::string& path) {
    ServiceAddresses out;
    std::string problem;
    const auto text = files::readKept(path, kMaxFileBytes, problem);
    // No text and no problem is the quiet case: nothing is logged.
    if (!text) {
        if (!problem.empty()) engine::log("addresses: ", path, " ", problem, "; no address is set");
        return out;
    }
    // Exceptions are off, so malformed text comes back as a discarded value.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::log("addresses: ", path, " is not a JSON object; no address is set");
        return out;
    }
    // A new address needs an entry here, or its key is logged as unknown.
    const std::pair<const char*, std::string ServiceAddresses::*> fields[] = {
        {"ping_target", &ServiceAddresses::pingTarget},
        {"remote_config", &ServiceAddresses::remoteConfig},
        {"analytics", &ServiceAddresses::analytics},
        {"promo_descriptor", &ServiceAddresses::promoDescriptor},
        {"promo_self", &ServiceAddresses::promoSelf},
        {"store_page_prefix", &ServiceAddresses::storePagePrefix},
        {"more_games", &ServiceAddresses::moreGames},
        {"privacy_policy", &ServiceAddresses::privacyPolicy},
    };
    for (auto& [key, value] : json.items()) {
        bool known = false;
        for (auto& [name, field] : fields) {
            if (key != name) continue;
            known = true;
            // A number under "analytics" leaves that field empty while the other keys still load.
            if (value.is_string())
                out.*field = value.get<std::string>();
            else
                engine::log("addresses: \"", key, "\" in ", path, " must be a string; left empty");
        }
        if (!known) engine::log("addresses: unknown key \"", key, "\" in ", path, " ignored");
    }
    return out;
}

}  // namespace platform

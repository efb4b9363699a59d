#pragma once
// Every address the game may contact, read from one configuration file. Each one defaults to
// empty, and an empty address is never contacted: with nothing set the game sends no traffic at
// all and behaves as it does on an unreachable network.
//
// The file is a JSON object of strings:
//   { "ping_target": "", "remote_config": "", "analytics": "", "promo_descriptor": "",
//     "promo_self": "", "store_page_prefix": "", "more_games": "", "privacy_policy": "" }

#include <cstddef>
#include <string>

namespace platform {

struct ServiceAddresses {
    std::string pingTarget;       // numeric IPv4 address the connectivity check pings
    std::string remoteConfig;     // http(s) address of the remote configuration (a JSON object)
    std::string analytics;        // http(s) endpoint analytics events are posted to
    std::string promoDescriptor;  // cross-promotion descriptor
    std::string promoSelf;        // the self cross-promotion download
    std::string storePagePrefix;  // store page of an app: this prefix followed by its identifier
    std::string moreGames;        // the maker's page of other games
    std::string privacyPolicy;    // the privacy-policy page

    // A longer addresses file is not read.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // The addresses in use (all empty until the program loads a file or sets them).
    static ServiceAddresses& current();

    // Reads `path`. A missing file gives the empty defaults; a folder, an unreadable, empty, too
    // large or malformed file, or a value of the wrong kind is logged and leaves those addresses empty. Unknown keys are logged and ignored.
    static ServiceAddresses load(const std::string& path);
};

}  // namespace platform

#pragma once
// Opens a configured web address through the device, or says in the log why it did not.

#include <string>
#include <string_view>

void OpenAddress(std::string_view address, std::string_view what);

// `chosen` when set, else `configured` (an address of the game's configuration file).
inline const std::string& AddressOr(const std::string& chosen, const std::string& configured) {
    return chosen.empty() ? configured : chosen;
}

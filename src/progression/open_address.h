#pragma once
// Where a page's address comes from: a scene's choice, else the game's configuration file.
// Pages open through OpenPage.

#include <string>
#include <string_view>

#include "services/open_page.h"

// `chosen` when set, else `configured` (an address of the game's configuration file).
inline const std::string& AddressOr(const std::string& chosen, const std::string& configured) {
    return chosen.empty() ? configured : chosen;
}

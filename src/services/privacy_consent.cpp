/*
 * Keeps the player's privacy consent under four settings keys: a nonzero value in any one counts
 * as given, while accepting writes 1 to all four.
 */
#include "services/privacy_consent.h"

#include <string_view>

#include "platform/settings/settings.h"

namespace PrivacyConsent {

namespace {
constexpr std::string_view kKeys[] = {"PrivacyAccept", "Policy", "privacy", "PrivacyPolicy"};
}

bool Given() {
    for (std::string_view key : kKeys)
        if (platform::Settings::current().getInt(key) != 0) return true;
    return false;
}

void Accept() {
    for (std::string_view key : kKeys) platform::Settings::current().setInt(key, 1);
}

}  // namespace PrivacyConsent

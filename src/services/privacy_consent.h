#pragma once
// The player's privacy consent, asked once on the loading screen. Each screen that asks for it
// keeps a key of its own ("PrivacyAccept", "Policy", "privacy", "PrivacyPolicy"); accepting
// anywhere stores all of them, so no other screen asks again.

namespace PrivacyConsent {

bool Given();
void Accept();

}  // namespace PrivacyConsent

/*
 * Drives the main menu's panels and links. Start opens the consent panel unless consent is stored,
 * and the back key, read in Update or handed in from outside, toggles between closing panels and
 * opening one. The flag ispanel decides which of the two a press does. The link methods take their
 * addresses from AssignAdIds_ZOR and leave validation to OpenPage.
 */
#include "services/main_menu_buttons_zor.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "services/assign_ad_ids_zor.h"
#include "services/open_page.h"
#include "services/privacy_consent.h"

namespace {
// A panel that was never assigned or no longer exists is skipped.
void setActive(const engine::Ref<engine::GameObject>& panel, bool active) {
    if (engine::GameObject* object = panel.get()) object->setActive(active);
}
}  // namespace

MainMenuButtons_ZOR::MainMenuButtons_ZOR() {
    // These names are how the methods are found by string, so renaming one means changing its
    // callers too.
    method<&MainMenuButtons_ZOR::ClosePanel>("ClosePanel");
    method<&MainMenuButtons_ZOR::ExitApplication>("ExitApplication");
    method<&MainMenuButtons_ZOR::CloseGDPRPanel>("CloseGDPRPanel");
    method<&MainMenuButtons_ZOR::MoreGames>("MoreGames");
    method<&MainMenuButtons_ZOR::RateUsLink>("RateUsLink");
    method<&MainMenuButtons_ZOR::PrivacyPolicyLink>("PrivacyPolicyLink");
}

void MainMenuButtons_ZOR::Start() {
    if (PrivacyConsent::Given()) return;
    setActive(GDPRPanel, true);
    ispanel = true;
}

void MainMenuButtons_ZOR::Update() {
    // With ownBackKey false, this stays out of the way, so a press handed in through
    // BackKeyReleased is not handled twice.
    if (ownBackKey && runtime().input().backPressedThisFrame()) BackKeyReleased();
}

void MainMenuButtons_ZOR::BackKeyReleased() {
    if (ispanel) {
        ClosePanel();
        return;
    }
    ispanel = true;
    // A missing or zero "rateus" opens the rating panel; any other value opens the exit panel.
    if (platform::Settings::current().getInt("rateus", 0) != 0)
        setActive(ExistPanel, true);
    else
        setActive(RateUs, true);
}

void MainMenuButtons_ZOR::ClosePanel() {
    // Hides both, because ispanel does not record which one was opened.
    setActive(RateUs, false);
    setActive(ExistPanel, false);
    ispanel = false;
}

void MainMenuButtons_ZOR::ExitApplication() { platform::Device::current().quit(); }

void MainMenuButtons_ZOR::CloseGDPRPanel() {
    // Stores the consent, so the next Start returns before opening the panel.
    PrivacyConsent::Accept();
    setActive(GDPRPanel, false);
}

void MainMenuButtons_ZOR::MoreGames() {
    // Without AssignAdIds_ZOR the press does nothing; an empty address is reported to the player
    // by OpenPage.
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) OpenPage(ids->moreGames, "other games");
}
void MainMenuButtons_ZOR::RateUsLink() {
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) OpenPage(ids->rates_us, "store page");
}
void MainMenuButtons_ZOR::PrivacyPolicyLink() {
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) OpenPage(ids->privacypolicy, "privacy policy");
}

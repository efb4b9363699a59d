/*
 * Handles the settings panel's buttons: sound, store page, privacy document and quitting. The
 * stored audio flag is 1 for muted, and a missing one reads as sound on. The icons are drawn from
 * that flag, both on enabling and after each toggle.
 */
#include "progression/settings_panel.h"

#include "platform/config/service_addresses.h"
#include "platform/device/device.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/runtime.h"
#include "progression/open_address.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"

namespace {

using Sound = SoundTypeClass::SoundType;

}  // namespace

// Handlers are registered under string names, so renaming one means keeping its string in step
// with whatever looks it up.
SettingsPanel::SettingsPanel() {
    method<&SettingsPanel::Show>("Show");
    method<&SettingsPanel::Hide>("Hide");
    method<&SettingsPanel::AudioStatus>("AudioStatus");
    method<&SettingsPanel::RateGame>("RateGame");
    method<&SettingsPanel::QuitGame>("QuitGame");
    method<&SettingsPanel::Policy>("Policy");
}

void SettingsPanel::OnEnable() { ResetButtons(); }

void SettingsPanel::ResetButtons() {
    const bool muted = StoredInt(StoredKeys::Audio) == 1;
    ShowObject(off, muted, "sound-off icon");
    ShowObject(on, !muted, "sound-on icon");
}

void SettingsPanel::AudioStatus() {
    // Toggles from the listener's live volume, not the stored flag; any volume above zero counts
    // as on and is muted.
    const bool mute = engine::AudioListener::volume() != 0;
    engine::AudioListener::setVolume(mute ? 0.f : 1.f);
    // Must come before ResetButtons, which reads the flag back to choose the icon.
    StoreInt(StoredKeys::Audio, mute ? 1 : 0);
    ResetButtons();
    PlayMenuSound(Sound::Click);
}

void SettingsPanel::RateGame() {
    PlayMenuSound(Sound::Dailogue);
    const std::string& prefix = AddressOr(storePageAddress, platform::ServiceAddresses::current().storePagePrefix);
    // The identifier is appended directly, so the prefix must end where it belongs. An empty
    // prefix stays empty so that the identifier alone is never passed as an address.
    OpenPage(prefix.empty() ? prefix : prefix + runtime().app().identifier, "store page");
}

void SettingsPanel::QuitGame() {
    PlayMenuSound(Sound::Dailogue);
    platform::Device::current().quit();
}

void SettingsPanel::Policy() {
    // Recorded before the page is requested, so the flag is set whether or not a page opens.
    StoreInt(StoredKeys::Policy, 1);
    PlayMenuSound(Sound::Dailogue);
    OpenPage(AddressOr(privacyDocumentAddress, platform::ServiceAddresses::current().privacyPolicy),
                "privacy-policy document");
}

void SettingsPanel::Show() {
    PlayMenuSound(Sound::Click);
    gameObject().setActive(true);
}

void SettingsPanel::Hide() {
    PlayMenuSound(Sound::Dailogue);
    gameObject().setActive(false);
}

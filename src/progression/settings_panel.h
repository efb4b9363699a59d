#pragma once
// The settings panel: sound on/off, rate the game, quit and the privacy policy.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class SettingsPanel : public engine::Cloneable<SettingsPanel> {
public:
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;
    // The privacy-policy document and the store-page prefix (the app's package identifier is
    // added to it); empty takes the configured privacy-policy address and store-page prefix.
    std::string privacyDocumentAddress;
    std::string storePageAddress;

    SettingsPanel();

    void OnEnable() override;

    void Show();
    void Hide();
    void AudioStatus();
    void RateGame();
    void QuitGame();
    void Policy();

    void ResetButtons();
};

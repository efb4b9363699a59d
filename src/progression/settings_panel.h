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
    // From the game's configuration; empty opens nothing. The store page is the prefix followed
    // by the app's package identifier.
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

#pragma once
// The settings panel: sound on/off, rate the game, quit and the privacy policy.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class SettingsPanel : public engine::Cloneable<SettingsPanel> {
public:
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;

    void OnEnable() override;

    void Show();
    void Hide();
    void AudioStatus();
    void RateGame();
    void QuitGame();
    void Policy();

    void ResetButtons();
};

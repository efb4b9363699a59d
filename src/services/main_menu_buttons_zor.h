#pragma once
// The main menu's service buttons: the back key (closes an open panel, else opens the rating or
// exit panel), quitting, the privacy consent panel and the rating, other-games and privacy links.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class MainMenuButtons_ZOR : public engine::Cloneable<MainMenuButtons_ZOR> {
public:
    engine::Ref<engine::GameObject> ExistPanel;
    engine::Ref<engine::GameObject> RateUs;
    engine::Ref<engine::GameObject> GDPRPanel;
    bool ispanel = false;
    // False when a screen-wide back key hands the menu's presses on (BackKeyReleased).
    bool ownBackKey = true;

    MainMenuButtons_ZOR();
    void Start() override;
    void Update() override;

    // The back key released on the menu: closes the open panel, else opens the rating panel (or,
    // once rated, the exit panel).
    void BackKeyReleased();
    void ClosePanel();
    void ExitApplication();
    void CloseGDPRPanel();
    void MoreGames();
    void RateUsLink();
    void PrivacyPolicyLink();
};

#pragma once
// The back key (Escape in the window) on every screen: it closes the pop-up on top (through its
// Close button when it has one, so the panel's own closing runs: a not-enough panel gives the
// carousel or the shop back), closes the
// pause dialogue (the run goes on), pauses a live run, leaves the shop, the daily reward and the
// unicorns for the menu, and on the menu's front page does what the menu's service buttons do
// with it (the rating panel, or asking before quitting). The continue offer, the game over, the
// front page once Tap to play has been pressed and the cover on the way home ignore it: each has
// its own way on. Under an advertisement it does nothing.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "progression/menu_operaions.h"
#include "run/game_manger.h"
#include "services/main_menu_buttons_zor.h"

class BackKey : public engine::Cloneable<BackKey> {
public:
    // Pop-ups in drawing order: the last one open is on top and closes first.
    std::vector<engine::Ref<engine::GameObject>> popUps;
    // Screens of the menu whose way back leads to its front page.
    std::vector<engine::Ref<engine::GameObject>> menuScreens;
    engine::Ref<engine::GameObject> menuFront;
    engine::Ref<engine::GameObject> runScreen;
    engine::Ref<engine::GameObject> pauseDialogue;
    engine::Ref<GameManger> manager;
    engine::Ref<MenuOperaions> menu;
    engine::Ref<MainMenuButtons_ZOR> menuButtons;

    void Update() override;
    // What one press of the back key does now.
    void Pressed();
};

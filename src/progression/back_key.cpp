#include "progression/back_key.h"

#include "platform/ads/simulated_ads.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/press_button.h"
#include "run/game_constant_values.h"

void BackKey::Update() {
    if (runtime().input().backPressedThisFrame()) Pressed();
}

void BackKey::Pressed() {
    // An advertisement over the screen has its own close button; the screens under it must not
    // move (a paused run would set off unseen).
    if (const auto* ads = runtime().findSystem<platform::ads::SimulatedAds>(); ads && ads->showing()) {
        engine::log("Back key: an advertisement covers the screen");
        return;
    }
    for (auto it = popUps.rbegin(); it != popUps.rend(); ++it) {
        if (!*it || !(*it)->activeInHierarchy()) continue;
        const bool servicePanel = menuButtons && (*it == menuButtons->RateUs || *it == menuButtons->ExistPanel);
        engine::Transform* close = (*it)->transform().find("Close");
        engine::Button* closeButton = close ? close->gameObject().getComponent<engine::Button>() : nullptr;
        if (servicePanel)
            menuButtons->ClosePanel();
        else if (closeButton && closeButton->canBePressed())
            engine::pressButton(runtime(), engine::pathOf(closeButton->transform()));  // what closing it does besides
        else
            (*it)->setActive(false);
        return;
    }
    if (pauseDialogue && pauseDialogue->activeInHierarchy()) {
        if (manager) manager->ResumeGame();
        return;
    }
    if (runScreen && runScreen->activeInHierarchy()) {
        if (manager && GameConstantValues::IsGameStarted && !GameConstantValues::IsPlayerDead) manager->GamePause();
        return;
    }
    for (const auto& screen : menuScreens) {
        if (!screen || !screen->activeInHierarchy()) continue;
        if (menu) menu->OpenMenu();
        return;
    }
    if (menuFront && menuFront->activeInHierarchy()) {
        // Tap to play has switched the front page off while the run sets out: a panel opened now
        // would wait under the run and greet the player back home.
        if (!engine::CanvasGroup::allowsInteraction(*menuFront)) {
            engine::log("Back key: the run is starting");
            return;
        }
        if (menuButtons) {
            // A panel closed by its own button (Rate, Later, Accept) leaves nothing open.
            const auto shown = [](const engine::Ref<engine::GameObject>& p) { return p && p->activeInHierarchy(); };
            if (!shown(menuButtons->RateUs) && !shown(menuButtons->ExistPanel) && !shown(menuButtons->GDPRPanel))
                menuButtons->ispanel = false;
            menuButtons->BackKeyReleased();
        }
        else
            engine::log("Back key: the menu has no service buttons");
    }
}

/*
 * Each time the cover is enabled, a coroutine waits `seconds`, opens the menu or logs its absence,
 * then deactivates the cover.
 */
#include "scenes/loading_overlay.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "progression/menu_operaions.h"

void LoadingOverlay::OnEnable() { startCoroutine(Lift()); }

engine::Routine<> LoadingOverlay::Lift() {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (menu)
        menu->OpenMenu();
    else
        engine::log("Loading cover has no menu to open");
    gameObject().setActive(false);
}

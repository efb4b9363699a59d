/*
 * Keeps its own panel and MainGameData in opposite states: true shows the data view, false the
 * panel. Being disabled counts as true, so hiding the panel by other means also brings the data
 * view back.
 */
#include "progression/level_end_handling.h"

#include "progression/panel_tools.h"

void LevelEndHandling::LevelFinishSetup(bool flag) {
    if (!MainGameData) return;
    gameObject().setActive(!flag);
    MainGameData->setActive(flag);
}

void LevelEndHandling::ShowMenu() {
    ShowObject(MainGameData, true, "main game data view");
    gameObject().setActive(false);
}

void LevelEndHandling::OnDisable() { LevelFinishSetup(true); }

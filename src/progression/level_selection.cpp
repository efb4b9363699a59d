/*
 * Copies the run's coins and floored score into the labels on each enable; later changes wait for
 * the next one.
 */
#include "progression/level_selection.h"

#include <cmath>

#include "progression/panel_tools.h"
#include "run/game_constant_values.h"

void LevelSelection::OnEnable() {
    SetLabel(CoinsText, GameConstantValues::CurrentCoinsCount);
    SetLabel(ScoreText, int(std::floor(GameConstantValues::CurrentScore)));
}

/*
 * Switches its own game object off as soon as it starts.
 */
#include "crosspromo/more_games_for_cross_promo_zor.h"

#include "platform/engine/game_object.h"

void MoreGamesForCrossPromo_ZOR::Start() { gameObject().setActive(false); }

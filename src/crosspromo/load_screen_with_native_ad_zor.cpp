/*
 * Switches its own game object off as soon as it starts.
 */
#include "crosspromo/load_screen_with_native_ad_zor.h"

#include "platform/engine/game_object.h"

void LoadScreenWithNativeAd_ZOR::Start() { gameObject().setActive(false); }

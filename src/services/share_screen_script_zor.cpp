/*
 * Passes the share button's press, bound by name, to the scene's GeneralScript with two null
 * arguments, or logs that there is none.
 */
#include "services/share_screen_script_zor.h"

#include "platform/engine/log.h"
#include "services/general_script.h"

ShareScreenScript_ZOR::ShareScreenScript_ZOR() { method<&ShareScreenScript_ZOR::ShareScreenShot>("ShareScreenShot"); }

void ShareScreenScript_ZOR::ShareScreenShot() {
    if (GeneralScript* general = GeneralScript::_instance)
        general->TakeScreenShot(nullptr, nullptr);
    else
        engine::log("ShareScreenScript_ZOR: no GeneralScript in the scene");
}

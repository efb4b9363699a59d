/*
 * Asks the shared ad configuration for a banner at start, or logs that there is none; touching an
 * object tagged Change only writes a log line.
 */
#include "track/main_screen_new.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/collision.h"
#include "services/assign_ad_ids_zor.h"

void MainScreenNew::Start() {
    if (AssignAdIds_ZOR::instance)
        AssignAdIds_ZOR::instance->ShowBanner();
    else
        engine::log("No ad configuration to show the banner");
}

void MainScreenNew::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("Change")) engine::log("Dance here ");
}

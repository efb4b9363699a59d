/*
 * Reacts only to colliders tagged as hurdles, and only by logging; the runner is not moved.
 */
#include "track/sides_of_unicorn.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"

void SidesOfUnicorn::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Hurdle")) engine::log("Bounce back to its real positions ");
}

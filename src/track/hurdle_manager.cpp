/*
 * Leaves one child of a group active on every enable, unless the group is flagged as a parent or
 * has no children.
 */
#include "track/hurdle_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "track/track_random.h"

void HurdleManager::OnEnable() { CallStart(); }

void HurdleManager::CallStart() {
    if (isParent) return;
    engine::Transform& group = transform();
    const size_t count = group.childCount();
    if (count == 0) {
        engine::log("Hurdle group ", gameObject().name(), " has no layouts");
        return;
    }
    // A lone layout needs no draw, so it takes nothing from the track's random numbers.
    if (count == 1) {
        group.child(0)->gameObject().setActive(true);
        return;
    }
    const size_t pick = size_t(trackRandom(runtime()).range(0, int(count)));
    for (engine::Transform* layout : group.children()) layout->gameObject().setActive(false);
    group.child(pick)->gameObject().setActive(true);
}

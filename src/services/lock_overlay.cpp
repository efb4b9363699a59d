/*
 * Switches one component on the overlay's parent off or on, looked up afresh on each call, so
 * locking and unlocking hit the same one as long as the parent's components stay the same.
 */
#include "services/lock_overlay.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/box_collider_2d.h"
#include "platform/engine/ui/button.h"

bool SetParentLocked(engine::GameObject& overlay, bool locked) {
    engine::Transform* parent = overlay.transform().parent();
    if (!parent) {
        engine::log("Lock overlay ", overlay.name(), " has no parent to lock");
        return false;
    }
    engine::GameObject& target = parent->gameObject();
    // Only the first match is touched: a parent with a 2D collider and a button keeps its button
    // enabled.
    engine::Component* lock = target.getComponent<engine::BoxCollider2D>();
    if (!lock) lock = target.getComponent<engine::BoxCollider>();
    if (!lock) lock = target.getComponent<engine::Button>();
    if (!lock) {
        engine::log("Lock overlay ", overlay.name(), ": ", target.name(), " has nothing to lock");
        return false;
    }
    lock->setEnabled(!locked);
    return true;
}

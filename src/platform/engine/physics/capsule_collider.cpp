/*
 * Lets only 0, 1 or 2 through as the axis; a refused value leaves the shape untouched.
 */
#include "platform/engine/physics/capsule_collider.h"

#include "platform/engine/log.h"

namespace engine {

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log("CapsuleCollider direction must be 0, 1 or 2, not ", axis, "; keeping ", direction_);
        return;
    }
    setShapeField(direction_, axis);
}

}  // namespace engine

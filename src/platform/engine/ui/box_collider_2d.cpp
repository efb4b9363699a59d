/*
 * Hit-tests a point by bringing it into local space and comparing it with half the size, edges
 * included.
 */
#include "platform/engine/ui/box_collider_2d.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace engine {

bool BoxCollider2D::overlapPoint(vec3 world) const {
    const vec2 local = vec2(transform().inverseTransformPoint(world)) - offset;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

}  // namespace engine

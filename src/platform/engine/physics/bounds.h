#pragma once
// An axis-aligned box in world space: what a collider covers.

#include <algorithm>

#include "platform/engine/math.h"

namespace engine {

struct Bounds {
    vec3 center{0};
    vec3 extents{0};  // half the size on each axis

    vec3 size() const { return extents * 2.0f; }
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    bool contains(vec3 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y && p.z >= min().z &&
               p.z <= max().z;
    }
    // The point of the box nearest to `p` (p itself when inside).
    vec3 closestPoint(vec3 p) const { return glm::clamp(p, min(), max()); }
    bool intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(glm::abs(center - o.center), extents + o.extents));
    }
};

}  // namespace engine

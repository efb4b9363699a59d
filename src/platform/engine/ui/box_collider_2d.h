#pragma once
// A flat box that catches pointer presses on an object of the scene (not a UI control): a press
// inside it sends the message "OnMouseDown" to its object. Disabling it stops the presses.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    vec2 size{1, 1};
    vec2 offset{0, 0};
    bool isTrigger = false;

    // Whether a world point lies inside the box, measured in the object's local x-y plane
    // (its scale included; the local depth is ignored).
    bool overlapPoint(vec3 world) const;
};

}  // namespace engine

/*
 * Turns by the fixed step's length, so the rate holds if that step changes.
 */
#include "track/set_quads_to_rotate.h"

#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

void SetQuadsToRotate::FixedUpdate() {
    const engine::vec3 axis = AlongY ? engine::vec3(0, 1, 0) : engine::vec3(0, 0, 1);
    transform().rotate(axis, speedRotate * runtime().time().fixedDeltaTime);
}

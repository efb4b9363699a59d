/*
 * Scales the turn by frame time, so the rate does not depend on the frame rate.
 */
#include "track/rotoation.h"

#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

void Rotoation::Update() { transform().rotate(engine::vec3(0, 0, 1), Speed * runtime().time().deltaTime); }

/*
 * Derives the angle from total game time instead of adding to it: at speed 2, ten seconds give 20
 * degrees.
 */
#include "track/sky_box_rotation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

void SkyBoxRotation::Start() {
    if (!myMatSky) engine::log("Sky ", gameObject().name(), " has no material to turn");
}

void SkyBoxRotation::Update() {
    if (myMatSky) myMatSky->setFloat("_Rotation", runtime().time().time * speed);
}

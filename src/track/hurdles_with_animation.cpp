/*
 * Plays an idle clip on the first child's animation at each enable, then a second clip once the
 * runner is near. isDown, cleared on enable, keeps the second clip from restarting every step.
 */
#include "track/hurdles_with_animation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "run/game_constant_values.h"

using GCV = GameConstantValues;

void HurdlesWithAnimation::OnEnable() {
    engine::Transform* body = transform().child(0);
    animObject = body ? body->gameObject().getComponent<engine::Animation>() : nullptr;
    isDown = false;
    if (!animObject) {
        engine::log("Falling hurdle ", gameObject().name(), " has no animation on its first child");
        return;
    }
    animObject->playAutomatically = false;
    animObject->play(idle);
}

void HurdlesWithAnimation::FixedUpdate() {
    engine::Transform* runner = GCV::PlayerTrans.get();
    if (GCV::IsPlayerDead || !runner) return;
    // Distance along z: with the default range of 15, a hurdle at 40 falls when the runner reaches
    // 25.
    point = transform().position().z - runner->position().z;
    if (point <= MoveRange && !isDown) {
        isDown = true;
        if (animObject) animObject->play(Down);
    }
}

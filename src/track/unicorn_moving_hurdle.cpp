/*
 * Advances a hurdle in physics steps once the runner is within MoveRange, playing its first
 * child's animation meanwhile. OnEnable records the local position and OnDisable restores it, so
 * each pass starts from the same place.
 */
#include "track/unicorn_moving_hurdle.h"

#include "platform/engine/game_object.h"
#include "run/game_constant_values.h"

using GCV = GameConstantValues;

void UnicornMovingHurdle::OnEnable() {
    engine::Transform* first = transform().child(0);
    Anim = first ? first->gameObject().getComponent<engine::Animation>() : nullptr;
    if (Anim) {
        Anim->playAutomatically = false;
        Anim->stop();
    }
    OldPosition = transform().localPosition();
}

void UnicornMovingHurdle::OnDisable() { transform().setLocalPosition(OldPosition); }

void UnicornMovingHurdle::FixedUpdate() {
    engine::Transform* runner = GCV::PlayerTrans.get();
    if (GCV::IsPlayerDead || !runner) return;
    engine::Transform& t = transform();
    point = t.position().z - runner->position().z;
    if (point <= MoveRange) {
        engine::vec3 local = t.localPosition();
        // The move is per step with no time factor: at GameSpeed 1 the default is 0.6 units.
        local.z += SpeedMove * GCV::GameSpeed;
        t.setLocalPosition(local);
        if (Anim && !Anim->isPlaying()) Anim->play();
    }
    // By default this is 5 + 5 + 10 = 20 units behind the runner.
    if (point <= -(BarrierLength + MoveRange + FarPoint)) gameObject().setActive(false);
}

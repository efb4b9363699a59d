#include "track/character_moving_management.h"

#include <algorithm>

#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"

using GCV = GameConstantValues;

// Nearly every collider rides on the track: physics works in its frame, so sliding it costs nothing.
void CharacterMovingManagement::Awake() { runtime().system<engine::PhysicsWorld>().setMovingFrame(&transform()); }

void CharacterMovingManagement::Start() { runtime().app().sleepTimeout = engine::SleepTimeout::NeverSleep; }

float CharacterMovingManagement::slideSpeed() const { return float(runFront) * numEditSpeed * GCV::GameSpeed; }

void CharacterMovingManagement::adoptPlacement() {
    const float z = transform().position().z;
    if (placed_ && z == shownZ_) return;
    steppedZ_ = shownZ_ = z;
    placed_ = true;
}

void CharacterMovingManagement::FixedUpdate() {
    adoptPlacement();
    if (GCV::IsGameStarted) steppedZ_ -= slideSpeed() * runtime().time().fixedDeltaTime;
    engine::vec3 p = transform().position();
    p.z = shownZ_ = steppedZ_;
    transform().setPosition(p);
}

void CharacterMovingManagement::LateUpdate() {
    adoptPlacement();
    // Shown where the slide has got to at this frame's time, from the last step on.
    const engine::Time& time = runtime().time();
    const float ahead = GCV::IsGameStarted ? std::clamp(time.time - time.fixedTime, 0.0f, time.fixedDeltaTime) : 0;
    const float z = steppedZ_ - slideSpeed() * ahead;
    if (z == shownZ_) return;
    engine::vec3 p = transform().position();
    p.z = shownZ_ = z;
    transform().setPosition(p);
}

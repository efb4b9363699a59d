#include "track/character_moving_management.h"

#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"

using GCV = GameConstantValues;

// Nearly every collider rides on the track: physics works in its frame, so sliding it costs nothing.
void CharacterMovingManagement::Awake() { runtime().system<engine::PhysicsWorld>().setMovingFrame(&transform()); }

void CharacterMovingManagement::Start() { runtime().app().sleepTimeout = engine::SleepTimeout::NeverSleep; }

void CharacterMovingManagement::LateUpdate() {
    if (!GCV::IsGameStarted) return;
    const float distance = float(runFront) * numEditSpeed * GCV::GameSpeed * runtime().time().deltaTime;
    transform().translate(engine::vec3(0, 0, -distance));
}

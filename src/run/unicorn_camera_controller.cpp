/*
 * Eases the camera toward a followed object's position and angles plus an offset. Update does
 * nothing until CheckDoneAnimation has copied the target and offsets, and it also pauses while
 * allowFollow is off. OnEnable and CallStart schedule CheckDoneAnimation, while SetPointAngle
 * holds a fixed pose until a scheduled StartAllowFollow. The two velocities carry the smoothing
 * state from one frame to the next.
 */
#include "run/unicorn_camera_controller.h"

#include <cmath>

#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

UnicornCameraController::UnicornCameraController() {
    // Delayed calls are made by name, so these strings must match the ones given to invoke below.
    method<&UnicornCameraController::CheckDoneAnimation>("CheckDoneAnimation");
    method<&UnicornCameraController::StartAllowFollow>("StartAllowFollow");
}

// Remembers the configured easing time, which SetPointAngle overwrites and ResetTimeFollow and
// CallStart bring back.
void UnicornCameraController::Start() { originTimeFollow = timeFollow; }

void UnicornCameraController::OnEnable() {
    cancelInvoke();
    // Each time the camera is turned on it waits before following again; the velocities stay.
    mesStartFollow = false;
    invoke("CheckDoneAnimation", 0.1f);
}

void UnicornCameraController::OnDisable() { cancelInvoke(); }

// Replaces whatever SetObjectFollow or UpdateDeltaPoint set before the delay ran out.
void UnicornCameraController::CheckDoneAnimation() {
    mesStartFollow = true;
    objectFollow = target;
    deltaPoint = originPoint;
    originDeltaPoint = originPoint;
    deltaAngle = originAngle;
}

void UnicornCameraController::Update() {
    if (!mesStartFollow || !objectFollow || !allowFollow) return;
    engine::Transform& self = transform();
    const engine::Transform& followed = objectFollow->transform();
    const float dt = runtime().time().deltaTime;
    self.setPosition(engine::smoothDamp(self.position(), followed.position() + deltaPoint, velocityPoint, timeFollow, dt));
    // Each angle eases toward the turn of its target nearest to where it is, so a yaw passing from
    // 359° to 1° (or the menu's -6°, held as 354°, back to the run's 0°) turns the few degrees
    // between them instead of the whole circle.
    const engine::vec3 angles = self.eulerAngles();
    engine::vec3 aim = followed.eulerAngles() + deltaAngle;
    // The remainder lies between -180 and 180. With the camera at 10 and the target at 350, the
    // difference of 340 becomes -20, so the aim is -10.
    for (int i = 0; i < 3; ++i) aim[i] = angles[i] + std::remainder(aim[i] - angles[i], 360.f);
    self.setEulerAngles(engine::smoothDamp(angles, aim, velocityRotate, timeFollow, dt));
}

void UnicornCameraController::ResetTimeFollow() { timeFollow = originTimeFollow; }

// Snaps to the origin pose and schedules a fresh start. Pending calls are cancelled first, so an
// earlier SetPointAngle or OnEnable timer cannot fire into the new one.
void UnicornCameraController::CallStart() {
    cancelInvoke();
    deltaPoint = engine::vec3(0);
    deltaAngle = engine::vec3(0);
    StartAllowFollow();
    ResetPointAngle();
    timeFollow = originTimeFollow;
    invoke("CheckDoneAnimation", 0.1f);
}

void UnicornCameraController::StartAllowFollow() {
    // Switched off before following resumes, so the Animator and Update do not both drive this
    // transform.
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setEnabled(false);
    allowFollow = true;
}

void UnicornCameraController::ResetPointAngle() {
    transform().setPosition(originPoint);
    transform().setEulerAngles(originAngle);
}

// The new easing time outlasts the hold: it shapes the return to the followed object and stays
// until ResetTimeFollow or CallStart.
void UnicornCameraController::SetPointAngle(engine::vec3 point, engine::vec3 angle, float timeStay, float newTimeFollow) {
    allowFollow = false;
    timeFollow = newTimeFollow;
    transform().setPosition(point);
    transform().setEulerAngles(angle);
    invoke("StartAllowFollow", timeStay);
}

void UnicornCameraController::SetObjectFollow(engine::GameObject* obj) { objectFollow = obj; }

void UnicornCameraController::UpdateDeltaPoint(engine::vec3 add) { deltaPoint += add; }

// Drops the sums added by UpdateDeltaPoint and returns to the offset CheckDoneAnimation stored.
void UnicornCameraController::ResetDeltaPoint() { deltaPoint = originDeltaPoint; }

#pragma once
// Keeps the main camera at a fixed offset from the runner, easing position and angles with a
// critically damped spring. Following begins 0.1 s after the component is turned on.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class UnicornCameraController : public engine::Cloneable<UnicornCameraController> {
public:
    UnicornCameraController();

    float timeFollow = 0.25f;
    engine::vec3 originPoint{0};
    engine::vec3 originAngle{0};
    engine::Ref<engine::GameObject> target;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CheckDoneAnimation();
    void ResetTimeFollow();
    void CallStart();
    void StartAllowFollow();
    void ResetPointAngle();
    void SetPointAngle(engine::vec3 point, engine::vec3 angle, float timeStay, float newTimeFollow);
    void SetObjectFollow(engine::GameObject* obj);
    void UpdateDeltaPoint(engine::vec3 add);
    void ResetDeltaPoint();

    bool following() const { return mesStartFollow; }
    engine::vec3 pointVelocity() const { return velocityPoint; }
    engine::vec3 rotateVelocity() const { return velocityRotate; }

private:
    float originTimeFollow = 0.25f;
    engine::vec3 originDeltaPoint{0};
    engine::vec3 deltaPoint{0};
    engine::vec3 deltaAngle{0};
    bool mesStartFollow = false;
    engine::Ref<engine::GameObject> objectFollow;
    engine::vec3 velocityPoint{0};
    engine::vec3 velocityRotate{0};
    bool allowFollow = true;
};

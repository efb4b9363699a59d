#pragma once
// Vector and rotation helpers in the runtime's conventions: +x right, +y up, +z forward;
// Euler angles in degrees compose Z, then X, then Y and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

quat eulerToQuat(vec3 degrees);
vec3 quatToEuler(quat q);
// Rotation whose forward (+z) looks along `forward` with `up` as the up hint.
quat lookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);

// The critically damped spring that eases `current` toward `target`; `velocity` carries over
// between calls. Never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
vec3 smoothDamp(vec3 current, vec3 target, vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

float moveTowards(float current, float target, float maxDelta);
vec3 moveTowards(vec3 current, vec3 target, float maxDelta);
float lerpClamped(float a, float b, float t);
vec3 lerpClamped(vec3 a, vec3 b, float t);

}  // namespace engine

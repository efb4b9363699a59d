/*
 * Converts between Euler angles, quaternions and look directions, and eases values toward a
 * target. The two Euler functions share one rotation order, so changing it in one means changing
 * the other. Nothing is kept between calls: the spring's only memory is the velocity its caller
 * passes back in.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

quat eulerToQuat(vec3 d) {
    const vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) *
           glm::angleAxis(r.z, vec3(0, 0, 1));
}

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 becomes 270 here. A tiny negative such as -1e-8
    // rounds to exactly 360 when shifted, which the last check turns into 0.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

vec3 quatToEuler(quat q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // r12 is -sin x; r02 and r22 are sin y and cos y, r10 and r11 sin z and cos z, all times cos
    // x. That shared factor cancels in atan2 unless it is near zero.
    const float r12 = m[2][1], r02 = m[2][0], r22 = m[2][2], r10 = m[0][1], r11 = m[1][1];
    const float cx = std::sqrt(r02 * r02 + r22 * r22);  // |cos x|
    float x = std::atan2(-r12, cx), y, z;
    if (cx > 1e-6f) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {  // looking straight up or down: fold the roll into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

quat lookRotation(vec3 forward, vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return quat(1, 0, 0, 0);
    const vec3 f = glm::normalize(forward);
    vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right axis, so cross with a world axis that forward is
    // not close to.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x: smoothTime 0.2 and deltaTime 0.02 give omega 10, x 0.2 and a factor of
    // about 0.819.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    // A far target is pulled in to maxChange away, which limits the speed.
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = clampedTarget + (change + temp) * exp;
    // Overshoot guard: never pass the original target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

vec3 smoothDamp(vec3 current, vec3 target, vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 moveTowards(vec3 current, vec3 target, float maxDelta) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the division below would be by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
vec3 lerpClamped(vec3 a, vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace engine

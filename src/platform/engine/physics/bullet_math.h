#pragma once
// Conversions between the engine's glm types and Bullet's.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/math.h"

namespace engine::physics_detail {

inline btVector3 toBt(vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline vec3 toGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::physics_detail

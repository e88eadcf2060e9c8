#pragma once

// Conversions between the engine's math types and Bullet's. Both use the same component
// formulas, so values carry over unchanged on the engine's axes.

#include <btBulletDynamicsCommon.h>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace eng::detail

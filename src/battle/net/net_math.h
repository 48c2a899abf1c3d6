#pragma once
// The service's plain vectors and quaternions as the engine's, and back.
#include "platform/core/math.h"
#include "platform/services/rooms_service.h"

namespace tb {

inline Vec3 toVec3(const NetVec3& v) { return {v.x, v.y, v.z}; }
inline NetVec3 toNet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Quat toQuat(const NetQuat& q) { return Quat(q.w, q.x, q.y, q.z); }
inline NetQuat toNet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace tb

/*
 * Converts between quaternions and Euler angles in degrees, and steps a number towards a goal
 * without overshooting.
 */
#include "platform/core/math.h"

#include <cmath>

namespace tb {

Quat eulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
  // Inverse of eulerDegrees (Y * X * Z order).
  const Mat4 m = glm::mat4_cast(q);
  float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
  float y, z;
  // Near x = ±90 degrees yaw and roll turn about the same axis, so only their combination is
  // known: z becomes 0 and y takes the whole turn.
  if (std::abs(m[2][1]) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // asin and atan2 give negative angles too; -90 becomes 270.
  auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace tb

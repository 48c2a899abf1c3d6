#include "run/camera_follow.h"

#include "platform/core/transform.h"

namespace tb {

namespace {
constexpr float kLookAhead = 10.0f;
constexpr float kTurnRate = 10.0f;  // of the remaining turn per second
}  // namespace

void followBear(Transform& rig, const Vec3& bear, const Vec3& offset, float share, float deltaTime) {
  rig.setPosition(glm::mix(rig.position(), bear + offset, share));
  const Quat from = rig.rotation();
  rig.lookAt(bear + Vec3(0.0f, 0.0f, kLookAhead));
  const Quat towards = rig.rotation();
  rig.setRotation(glm::slerp(from, towards, clamp01(kTurnRate * deltaTime)));
}

}  // namespace tb

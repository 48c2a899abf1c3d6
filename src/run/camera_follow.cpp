#include "run/camera_follow.h"

#include "platform/core/transform.h"

namespace tb {

namespace {
constexpr float kLookAhead = 10.0f;
constexpr float kTurnRate = 10.0f;         // of the remaining turn per second
constexpr float kCalmCameraSpeed = 30.0f;  // m/s: above any pace of the gait, below the boost's
}  // namespace

void followBear(Transform& rig, const Vec3& bear, const Vec3& offset, float share, float deltaTime,
                const Vec3& bearMoved) {
  // A share of the way a frame trails a running bear by a few metres, but the boost's tens of
  // metres a frame would leave it hundreds of metres ahead, out of sight: what the bear moves
  // beyond a calm pace the rig moves with it.
  const float step = glm::length(bearMoved);
  const float calm = kCalmCameraSpeed * deltaTime;
  if (step > calm) rig.setPosition(rig.position() + bearMoved * (1.0f - calm / step));
  rig.setPosition(glm::mix(rig.position(), bear + offset, share));
  const Quat from = rig.rotation();
  rig.lookAt(bear + Vec3(0.0f, 0.0f, kLookAhead));
  const Quat towards = rig.rotation();
  rig.setRotation(glm::slerp(from, towards, clamp01(kTurnRate * deltaTime)));
}

}  // namespace tb

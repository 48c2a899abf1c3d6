#include "battle/net/remote_pose.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace tb {

namespace {

// The gap taken between two poses when they arrive in one frame or after a long silence.
constexpr double kShortestGap = 1.0 / 60.0;
constexpr double kLongestGap = 0.5;

}  // namespace

void RemotePose::receive(const Vec3& position, const Quat& rotation, double now) {
  if (forwardOnly_ && known_ && position.z < latest_.z) {
    if (latest_.z - position.z <= kLateWindow) return;  // late: the bear has been further already
    known_ = false;                                     // back on the line: start over there
  }
  if (!known_) {
    previous_ = latest_ = position;
    previousAt_ = latestAt_ = now;
    rotation_ = rotation;
    known_ = true;
    jumped_ = true;
    return;
  }
  previous_ = target(now);  // from where the glide has got to, so the path has no corner jump
  previousAt_ = now;
  latest_ = position;
  // The next pose is expected about as long after this one as this one came after the last.
  const double gap = std::clamp(now - latestAt_, kShortestGap, kLongestGap);
  latestAt_ = now + gap;
  rotation_ = rotation;
  jumped_ = false;
}

Vec3 RemotePose::target(double now) const {
  if (latestAt_ <= previousAt_) return latest_;
  const float t = clamp01(static_cast<float>((now - previousAt_) / (latestAt_ - previousAt_)));
  return previous_ + (latest_ - previous_) * t;
}

void RemotePose::follow(Transform& transform, float dt, double now) const {
  if (!known_) return;
  if (forwardOnly_ && jumped_ && transform.position().z > latest_.z + kLateWindow) {
    transform.setPosition(latest_);
    transform.setRotation(rotation_);
    return;
  }
  const Vec3 here = transform.position();
  transform.setPosition(here + (target(now) - here) * clamp01(kFollowRate * dt));
  transform.setRotation(glm::slerp(transform.rotation(), rotation_, clamp01(kTurnRate * dt)));
}

}  // namespace tb

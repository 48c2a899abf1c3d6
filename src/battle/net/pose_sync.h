#pragma once
// The position-and-rotation stream of a networked bomb, trap or pick-up: the owner streams its
// pose whenever it moved; the other clients glide their copy after it.
#include <cstdint>

#include "battle/net/remote_pose.h"

namespace tb {

class GameObject;

class PoseSync {
 public:
  // One frame: writes the pose (owner) or follows the received one (others). True on the owner.
  bool step(GameObject& object, float dt, double now);

 private:
  RemotePose pose_{false};
  std::uint64_t readCount_ = 0;
  bool written_ = false;
  Vec3 writtenPos_{0.0f};
  Quat writtenRot_ = identityRotation();
};

}  // namespace tb

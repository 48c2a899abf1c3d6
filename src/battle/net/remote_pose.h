#pragma once
// Where a networked object shown on another client should be. Streams arrive a few times a
// second, so the object glides: it goes from the previous received pose to the latest one over
// the time between them, and follows that point (10 x frame time of the way each frame, turning
// 5 x frame time), so a bear never jumps from packet to packet.
//
// A pose a little behind the latest one is a late packet, not a move: bears only run forward, so
// it is dropped and nothing slides back. A big step back is a new start (a restart puts every
// bear back on the line) and is taken at once, without gliding back along the track. Bombs,
// traps and pick-ups may move any way: for them (`forwardOnly` false) every pose counts.
#include "platform/core/math.h"

namespace tb {

class Transform;

class RemotePose {
 public:
  // Metres behind the latest pose within which a received one is taken as late.
  static constexpr float kLateWindow = 10.0f;
  static constexpr float kFollowRate = 10.0f;
  static constexpr float kTurnRate = 5.0f;

  explicit RemotePose(bool forwardOnly = true) : forwardOnly_(forwardOnly) {}

  // A pose received at `now` (game seconds).
  void receive(const Vec3& position, const Quat& rotation, double now);
  // Moves the transform toward the pose for a frame of `dt` seconds ending at `now`.
  void follow(Transform& transform, float dt, double now) const;

  bool known() const { return known_; }
  const Vec3& latest() const { return latest_; }
  // The point the object heads for at `now`: on the way from the previous pose to the latest.
  Vec3 target(double now) const;

 private:
  bool forwardOnly_ = true;
  bool known_ = false;
  bool jumped_ = false;  // the latest pose is a new start: go there at once
  Vec3 previous_{0.0f}, latest_{0.0f};
  Quat rotation_ = identityRotation();
  double previousAt_ = 0.0, latestAt_ = 0.0;
};

}  // namespace tb

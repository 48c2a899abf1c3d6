#pragma once
// MoveAroun: a small animal that wanders about while it stands on the ground, until its
// LookAtPlayer companion notices the bear.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class MoveAroun : public Behaviour<MoveAroun> {
 public:
  static constexpr std::string_view kTypeName = "MoveAroun";
  static void reflect(Reflector<MoveAroun>& r) {
    r.field("radius", &MoveAroun::radius)
        .field("speed", &MoveAroun::speed)
        .field("maxX", &MoveAroun::maxX)
        .field("maxZ", &MoveAroun::maxZ)
        .field("destination", &MoveAroun::destination)
        .field("progress", &MoveAroun::progress)
        .field("distance", &MoveAroun::distance)
        .field("inGround", &MoveAroun::inGround)
        .field("distToGround", &MoveAroun::distToGround);
  }

  float radius = 2.0f;
  float speed = 2.0f;
  float maxX = 0.0f;
  float maxZ = 0.0f;
  Vec3 destination{0.0f};
  float progress = 0.0f;
  float distance = 0.0f;
  bool inGround = false;
  float distToGround = 0.0f;  // never set
  // Carried.
  Vec3 basestartpoint{0.0f};

  void start() override;
  void update() override;

 private:
  void pickDestination();
};

}  // namespace tb

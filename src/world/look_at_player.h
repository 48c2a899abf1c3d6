#pragma once
// LookAtPlayer: the companion of a wanderer. Once the bear has come within 4 m the animal stops
// wandering and turns, easing, towards the bear.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class LookAtPlayer final : public Behaviour<LookAtPlayer> {
 public:
  static constexpr std::string_view kTypeName = "LookAtPlayer";
  static void reflect(Reflector<LookAtPlayer>& r) {
    r.field("islookAt", &LookAtPlayer::islookAt).field("noticeDistance", &LookAtPlayer::noticeDistance);
  }

  bool islookAt = false;
  float noticeDistance = 4.0f;
  Ref<GameObject> player;

  void start() override;
  void update() override;
};

}  // namespace tb

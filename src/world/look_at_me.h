#pragma once
// lookAtMe: a point of interest. When the bear comes near it from below and before it, the camera
// turns to it for a moment while the bear's sound slows down, then everything eases back.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class TouchControl;

class lookAtMe : public Behaviour<lookAtMe> {
 public:
  static constexpr std::string_view kTypeName = "lookAtMe";
  static void reflect(Reflector<lookAtMe>& r) {
    r.field("TriggerDistance", &lookAtMe::TriggerDistance)
        .field("lookDuration", &lookAtMe::lookDuration)
        .field("doTrigerDistance", &lookAtMe::doTrigerDistance);
  }

  float TriggerDistance = 25.0f;
  float lookDuration = 1.0f;  // counts down during the look
  bool doTrigerDistance = false;
  Ref<TouchControl> player;
  // Carried.
  Vec3 cameraOrigin{0.0f};
  bool doOnce = false, doOnceBack = false;

  void start() override;
  void update() override;

 private:
  void look(TouchControl& t);
  void lookBack(TouchControl& t);
};

}  // namespace tb

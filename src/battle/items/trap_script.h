#pragma once
// trapScript: a trap laid in a lane. It shows its countdown on the client that laid it and goes
// after 10 seconds; a bear that runs into it is held (unless shielded), a bot is held too.
#include "battle/net/pose_sync.h"
#include "platform/core/component.h"

namespace tb {

class trapScript : public Behaviour<trapScript> {
 public:
  static constexpr std::string_view kTypeName = "trapScript";
  static void reflect(Reflector<trapScript>& r);

  static constexpr float kAfterlife = 2.0f;

  float destroyTime = 10.0f;
  Ref<GameObject> TextSec;  // the countdown text
  Ref<GameObject> ExplosionEffect, ExplosionEffect2;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Routine removeLater(float seconds);

  PoseSync sync_;
  bool sprung_ = false;
};

}  // namespace tb

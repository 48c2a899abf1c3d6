#pragma once
// enemyCrossing: an animal on or across the track. It stands in the way facing the bear, or walks
// along its own forward axis. Touching it at the bear's height makes the bear fall, unless the
// bear is supersonic or an energy drink knocks the animal away; touched from above or below it
// is simply passed.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class TouchControl;
class BoxCollider;

class enemyCrossing : public Behaviour<enemyCrossing> {
 public:
  static constexpr std::string_view kTypeName = "enemyCrossing";
  static void reflect(Reflector<enemyCrossing>& r);

  bool isObstacle = false;  // stands on the track facing the bear
  bool isWalking = false;   // walks along its forward axis
  int speed = 3;            // m/s, changed once on creation
  int initSpeed = 0;
  Ref<GameObject> Alert;     // optional warning marker
  Ref<BoxCollider> Colider;  // contact volume
  Ref<GameObject> HitEffectBlood;
  AudioClipRef HitEffect1, HitEffect2;
  bool hit = false;  // knocked away: flies off
  Ref<TouchControl> plyr;
  // Carried.
  bool isCrossing = false;
  Vec3 direction{0.0f};
  Vec3 rot{0.0f};
  bool doOnce = false, doOnceJump = false, jumpToPlayer = false;
  float jumpForce = 2.0f;

  void awake() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  bool nearTunnelOrCatch() const;
  void faceBear();
  void disableContact();
  void bleed();
  void knockedAway(TouchControl& t);
};

}  // namespace tb

#pragma once
// boomScript: a thrown bomb. On the thrower's client it homes in on its target, slowing down
// over the last metres, and on arrival tells the target's owner (the bomb handshake), shakes the
// device and explodes; the other clients see it fly by its stream. Touching a bot knocks the bot
// down, on whichever client the bomb's copy touches it.
#include <string>
#include <vector>

#include "battle/net/pose_sync.h"
#include "platform/core/component.h"

namespace tb {

class boomScript : public Behaviour<boomScript> {
 public:
  static constexpr std::string_view kTypeName = "boomScript";
  static void reflect(Reflector<boomScript>& r);

  static constexpr float kArrival = 0.2f;     // metres from the aim point that count as a hit
  static constexpr float kSlowRadius = 5.0f;  // within this the bomb brakes
  static constexpr float kBraking = 15.0f;    // speed lost per second while braking
  static constexpr float kAfterlife = 2.0f;   // seconds the explosion shows before the bomb goes

  Ref<GameObject> target;  // set on the thrower's client only
  std::string targetName;  // the nickname of the target's owner
  std::string ownerName;   // the thrower's nickname
  int boomCode = 0;        // the target's network identifier
  float speed = 10.0f;
  std::string playerName;   // the local nickname
  Ref<GameObject> cameraa;  // follows the bomb on the thrower's screen
  Ref<GameObject> ExplosionEffect, ExplosionEffect2;
  std::vector<Ref<Component>> localScripts;
  std::vector<Ref<GameObject>> localObjects;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void arrive(GameObject& victim);
  void endIn(float seconds);
  Routine removeLater(float seconds);

  PoseSync sync_;
  bool ending_ = false;
};

}  // namespace tb

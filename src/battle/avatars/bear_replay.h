#pragma once
// Plays a bear's animation state from its flags: the remote avatars and the bots show the steps,
// runs, falls and poses their owner streams (or, for the bot on its master, that its runner
// sets). The flags are the stream's floats, 1 meaning on.
#include "platform/anim/animator.h"
#include "platform/core/object_ref.h"
#include "platform/fx/particle_system.h"

namespace tb {

class GameObject;

struct BearFlags {
  float right = 0, left = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;
  float speed = 0;
};

// Dust emission of a step, per second: below speed 20 and from 20 on.
struct DustRates {
  float slow = 0;
  float fast = 0;
};

class BearReplay {
 public:
  // The animator on the bear and its four foot effects (the fire ones stopped).
  void bind(GameObject& bear);
  // One frame of the flags: layer 1 weight from `tired`, the pose flags, steps with their dust,
  // the fall and its timer, the run, the boost's fire.
  void apply(const BearFlags& flags, float dt, DustRates dust);

  bool dieDestroy() const { return dieDestroy_; }

  Ref<Animator> anim;
  Ref<ParticleSystem> runLeftParticle, runRightParticle, fireLeftParticle, fireRightParticle;

 private:
  void step(Ref<ParticleSystem>& dust, float rate, const char* trigger);

  bool dieExeOnce_ = false;
  float dieTimer_ = 0.0f;
  bool dieDestroy_ = false;
};

}  // namespace tb

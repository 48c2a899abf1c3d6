/*
 * Watches the bear's z each frame and, on its first frame inside the window, shakes the camera,
 * plays the bursts "P1" and "P2" and sounds the clip; doOnce then blocks repeats.
 */
#include "world/surprise_particle.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "run/touch_control.h"
#include "world/world_support.h"

namespace tb {

void surpriseParticle::start() {
  if (!source) source = Ref<AudioSource>(getComponent<AudioSource>());
  tc = Ref<TouchControl>(world_support::findBear(world()));
}

void surpriseParticle::update() {
  TouchControl* t = tc.get();
  if (doOnce || !t) return;
  const float bearZ = t->transform().position().z;
  const float z = transform().position().z;
  // Both ends are excluded: an object at z 100 fires for a bear between 80 and 100.
  if (bearZ <= z - 20.0f || bearZ >= z) return;
  doOnce = true;
  world_support::shakeCamera(world(), 0.1f, 0.1f);
  for (const char* name : {"P1", "P2"}) {
    GameObject* burst = gameObject().find(name);
    if (!burst) continue;
    if (ParticleSystem* p = burst->getComponent<ParticleSystem>()) p->play();
    // The delay leaves the burst 3 s to play before its object goes.
    world().destroy(*burst, 3.0f);
  }
  if (AudioSource* s = source.get(); s && audios) s->playOneShot(audios, 1.0f);
}

}  // namespace tb

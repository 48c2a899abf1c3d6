/*
 * Finds its missing references and the bear in start(), then checks the distance each frame until
 * runonce is set.
 */
#include "world/water_splash.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "world/world_support.h"

namespace tb {

void WaterSplash::start() {
  if (!particles) particles = Ref<ParticleSystem>(getComponent<ParticleSystem>());
  if (!sound) sound = Ref<AudioSource>(getComponent<AudioSource>());
  if (GameObject* bear = world_support::localBear(world())) player = bear->ref();
}

void WaterSplash::update() {
  GameObject* bear = player.get();
  if (runonce || !bear) return;
  // The distance is measured in all three axes, so height counts: an offset of (2, 2, 1) is
  // exactly 3 and still fires.
  if (glm::length(bear->transform().position() - transform().position()) > 3.0f) return;
  runonce = true;
  if (ParticleSystem* p = particles.get()) p->play();
  if (AudioSource* s = sound.get()) s->play();
}

}  // namespace tb

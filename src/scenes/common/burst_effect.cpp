/*
 * Turns a Burst into particle settings: looping and the steady rate are off, so the only particles
 * come from one batch at time zero, and the system runs exactly as long as they live.
 */
#include "scenes/common/burst_effect.h"

#include "platform/core/world.h"
#include "platform/fx/particle_system.h"

namespace tb::scenes {

ParticleSystem& setUpBurst(ParticleSystem& p, const Burst& b) {
  p.looping = false;
  p.duration = b.lifetime;
  p.rateOverTime = 0.0f;
  p.bursts = {{0.0f, b.count}};
  p.startLifetime = b.lifetime;
  p.startSpeed = b.speed;
  p.startSize = b.size;
  p.startColor = b.colour;
  p.gravityModifier = b.gravity;
  p.shapeRadius = 0.4f;
  return p;
}

Ref<GameObject> burstTemplate(World& world, const char* name, const Burst& b) {
  GameObject& t = world.createTemplate(name);
  setUpBurst(t.addComponent<ParticleSystem>(), b);
  return t.ref();
}

}  // namespace tb::scenes

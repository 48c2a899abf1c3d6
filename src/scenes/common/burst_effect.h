#pragma once
// One-off particle bursts: dust, sparks of an item, an explosion, confetti.
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class ParticleSystem;
class World;
}  // namespace tb

namespace tb::scenes {

struct Burst {
  int count;
  float lifetime;
  float speed;
  float size;
  Vec4 colour;
  float gravity;
};

// Sets the system up to throw `b.count` particles at once, once, each time it is played.
ParticleSystem& setUpBurst(ParticleSystem& p, const Burst& b);
// A template whose copies burst as they wake.
Ref<GameObject> burstTemplate(World& world, const char* name, const Burst& b);

}  // namespace tb::scenes

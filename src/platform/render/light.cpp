/*
 * Gives the sun's direction from its transform and finds the light to use. Among lights that are
 * enabled on active objects, the first one met in the world's walk wins.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

void Light::reflect(Reflector<Light>& r) {
  r.field("color", &Light::color);
  r.field("intensity", &Light::intensity);
  r.field("ambient", &Light::ambient);
}

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

// The raw vector is about 1.0025 long, so it is normalized to match direction().
Vec3 Light::defaultDirection() { return glm::normalize(Vec3(-0.35f, -0.85f, 0.4f)); }

Light* Light::main(const World& world) {
  Light* found = nullptr;
  world.forEachObject(
      [&](GameObject& o) {
        // Later objects are skipped once a light is found, which keeps the first one.
        if (found || !o.activeInHierarchy()) return;
        for (Light* l : o.getComponents<Light>())
          if (l->enabled()) {
            found = l;
            return;
          }
      },
      false);
  return found;
}

}  // namespace tb

#pragma once
// The sun: a directional light shining along its object's forward axis, and the ambient light
// that keeps the shaded sides friendly. The renderer uses the first active one; without any it
// lights the scene with these defaults from above.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class World;

class Light : public Behaviour<Light> {
 public:
  static constexpr std::string_view kTypeName = "Light";
  static void reflect(Reflector<Light>& r);

  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.85f;
  Vec3 ambient{0.52f, 0.56f, 0.64f};

  // World direction the light travels in.
  Vec3 direction() const;

  static Light* main(const World& world);
  // The light used when a scene has none: from above and behind the camera's usual view.
  static Vec3 defaultDirection();
};

}  // namespace tb

#pragma once
// How a mesh renderer's surface looks: a lit base colour, an optional pattern in a second colour,
// and an unlit glow. Meshes carry vertex colours whose alpha says what tints them: 1 the base
// colour, 0.5 the second colour, 0 nothing, so a bear's fur and belly take the skin while its
// eyes stay black. A pattern paints its own colour over the base-tinted parts.
#include "platform/core/math.h"

namespace tb {

enum class MaterialPattern {
  None,
  Stripes,  // bands across the object's local x, `patternScale` per metre
  Spots,    // round spots on a grid
  Checker,  // squares in x and z (tiles, flags)
};

struct Material {
  Vec4 color{1.0f};        // alpha below 1 draws the renderer blended, after the opaque ones
  Vec4 secondColor{1.0f};  // rgb used
  MaterialPattern pattern = MaterialPattern::None;
  Vec4 patternColor{0.0f, 0.0f, 0.0f, 1.0f};
  float patternScale = 4.0f;
  Vec3 emissive{0.0f};  // added after lighting
  bool unlit = false;   // ignores sun and ambient (glowing signs, sky props)

  static Material solid(const Vec4& color) {
    Material m;
    m.color = color;
    return m;
  }
  static Material rgb(float r, float g, float b) { return solid({r, g, b, 1.0f}); }
  Material& withPattern(MaterialPattern p, const Vec4& colour, float scale = 4.0f) {
    pattern = p;
    patternColor = colour;
    patternScale = scale;
    return *this;
  }
  bool isTransparent() const { return color.a < 0.999f; }
  bool operator==(const Material&) const = default;
};

}  // namespace tb

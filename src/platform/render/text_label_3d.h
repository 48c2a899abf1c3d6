#pragma once
// A text in the scene: name labels over bears, talk bubbles, coin-bonus values. Drawn at its
// object's position, facing the camera when `billboard`, `size` metres per line of text. A flat
// label lies in its object's x/y plane and reads correctly when seen looking along its +z.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class TextLabel3D : public Behaviour<TextLabel3D> {
 public:
  static constexpr std::string_view kTypeName = "TextLabel3D";
  static void reflect(Reflector<TextLabel3D>& r);

  std::string text;  // "\n" breaks lines
  Vec4 color{1.0f};
  float size = 0.4f;
  bool billboard = true;
  bool bold = true;
  Vec4 outlineColor{0.1f, 0.1f, 0.12f, 0.85f};  // alpha 0 for none
  Vec4 background{0.0f};                        // a rounded bubble behind the text; alpha 0 for none
  // A billboard seen up close shrinks so that a line never takes more than this share of the
  // screen's height (0: no limit).
  float maxScreenLine = 0.06f;
};

}  // namespace tb

#pragma once
// A line or block of text laid out in its element's rectangle.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace tb {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Behaviour<Text>, public Graphic {
 public:
  static constexpr std::string_view kTypeName = "Text";
  static void reflect(Reflector<Text>& r);

  Text() { raycastTarget = false; }  // labels on buttons must not take the button's taps

  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Shrinks the font (down to minSize) until the text fits the rectangle.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  // Wrap at the rectangle's width, or run past it.
  bool wrap = true;
  // Cut lines below the rectangle, or let them overflow.
  bool truncate = true;
};

}  // namespace tb

#pragma once
// The read-only walk the renderer draws the canvases from: every shown graphic, in draw order
// (the first visited is at the back), with its screen rectangle and final colour (own colour x
// control tint x canvas-group alpha).
#include <functional>
#include <optional>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace tb {

class GameObject;
class Image;
class Text;
class World;

struct UiDrawItem {
  const GameObject* object = nullptr;
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  Rect screenRect;                 // pixels, origin bottom-left
  std::optional<Rect> screenClip;  // pixels; draw only inside it
  Colour color{1.0f};
  float fontPixels = 0.0f;  // text only: the font size on the screen
  int sortOrder = 0;
};

void forEachGraphic(World& world, const std::function<void(const UiDrawItem&)>& visit);

}  // namespace tb

#pragma once
// The interface as it is drawn this frame: every active object under an enabled canvas, with
// its rectangle, clip and canvas-group state, in draw order (canvases by sort order, then
// hierarchy order; parents before children). The last entry is on top.
#include <optional>
#include <vector>

#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace tb {

class Canvas;
class GameObject;
class World;

struct UiNode {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;  // the root canvas
  float pixelsPerUnit = 1.0f;      // its scale factor
  int sortOrder = 0;
  UiFrame frame;
  Rect canvasRect;           // canvas units
  std::optional<Rect> clip;  // canvas units, from the masks above
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  Rect screenRect() const;
  std::optional<Rect> screenClip() const;
  bool containsScreenPoint(Vec2 screenPoint) const;
};

std::vector<UiNode> collectUi(World& world);

}  // namespace tb

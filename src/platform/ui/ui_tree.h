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

// Collects the same tree into storage it keeps from one call to the next, so that a caller
// asking on every touch allocates nothing once warm.
class UiTreeBuilder {
 public:
  // Valid until the next call.
  const std::vector<UiNode>& collect(World& world);

 private:
  struct Bucket {
    int sortOrder = 0;
    std::vector<UiNode> nodes;
  };
  struct Walk;

  std::size_t openBucket(int sortOrder);

  std::vector<Bucket> buckets_;  // the first bucketCount_ are in use
  std::size_t bucketCount_ = 0;
  std::vector<std::size_t> order_;
  std::vector<UiNode> tree_;
};

}  // namespace tb

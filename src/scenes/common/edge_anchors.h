#pragma once
// Layouts are designed on the 720x1280 reference canvas from its top-left corner. On a screen of
// another shape the canvas grows wider or taller, so each element directly under the canvas root
// is anchored instead to the part of the canvas it was designed in: the left, middle or right
// third across, the top, middle or bottom third down. A pause button stays in its corner, a
// panel in the middle, the jump buttons at the bottom edge.
//
// EdgeAnchors sits on a canvas root and does this for every element placed from the top-left
// corner, also for panels copied in later (hints, offers), before they are drawn.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {
class RectTransform;
}

namespace tb::scenes {

class EdgeAnchors : public Behaviour<EdgeAnchors> {
 public:
  static constexpr std::string_view kTypeName = "EdgeAnchors";

  Vec2 reference{720.0f, 1280.0f};

  void awake() override { anchorChildren(); }
  void lateUpdate() override { anchorChildren(); }

  // Re-anchors one element placed from the top-left corner of a `reference`-sized parent, keeping
  // where it sits on that reference. Elements anchored otherwise are left as they are.
  static void anchorToNearestEdges(RectTransform& rect, Vec2 reference);

 private:
  void anchorChildren();
};

}  // namespace tb::scenes

#pragma once
// Stacks the active children of its object from the top down (lists, room rows, player rows).
// Children keep their own height unless the group controls it; their width follows the group.
// The event system applies layouts before it hit-tests touches and before drawing.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class World;

class VerticalLayoutGroup final : public Behaviour<VerticalLayoutGroup> {
 public:
  static constexpr std::string_view kTypeName = "VerticalLayoutGroup";
  static void reflect(Reflector<VerticalLayoutGroup>& r);

  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  float spacing = 0.0f;
  // Children span the group's width inside the padding (else keep their width, left aligned).
  bool childControlWidth = true;
  // Children share the group's height equally (else keep their own height).
  bool childControlHeight = false;
  // The group grows or shrinks to the height of its children (a scroll view's content).
  bool fitHeightToContent = false;

  // Places the children now.
  void layout();
};

// Lays out every active group, the innermost first so outer groups see the final heights.
void applyLayouts(World& world);

}  // namespace tb

#pragma once
// What the interface asks of an object's components, found in one pass over them: the first
// canvas, mask and RectTransform (as getComponent finds them), and the enabled canvas groups
// folded in their order onto what comes from above.
#include "platform/ui/canvas_group.h"

namespace tb {

class Canvas;
class GameObject;
class RectMask;
class RectTransform;

struct UiParts {
  const Canvas* canvas = nullptr;
  const RectMask* mask = nullptr;
  const RectTransform* layout = nullptr;
  GroupState group;
};

UiParts uiPartsOf(const GameObject& object, GroupState above = GroupState{});

}  // namespace tb

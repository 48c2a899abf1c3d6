#pragma once
// What a component implements to receive pointer events from the event system. A press goes to
// the first handler found from the topmost hit object up through its parents.
#include "platform/core/math.h"

namespace tb {

struct PointerEvent {
  int fingerId = 0;
  Vec2 position{0.0f};       // screen pixels, origin bottom-left
  Vec2 pressPosition{0.0f};  // where this touch went down
  Vec2 delta{0.0f};          // movement since the last event of this touch
};

// Down on the frame the touch begins; up when it ends (or a drag of another handler takes it
// over); click when it ends over the handler that received the down.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // False to start dragging at the first movement (sliders follow the finger at once).
  virtual bool usesDragThreshold() const { return true; }
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

// A component that can turn down a hit on its element at a given point.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool isRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace tb

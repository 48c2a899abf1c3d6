#pragma once
// A scroll view: dragging moves its content inside the viewport, kept within the content's
// extent (no elastic overshoot, no inertia). Clip the viewport with a RectMask so rows scrolled
// out of view are neither drawn nor tapped.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace tb {

class ScrollRect final : public Behaviour<ScrollRect>, public DragHandler {
 public:
  static constexpr std::string_view kTypeName = "ScrollRect";
  static void reflect(Reflector<ScrollRect>& r);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // when unset, the scroll view's own rectangle
  bool horizontal = false;
  bool vertical = true;
  UiEvent<Vec2> onValueChanged;

  // 1 = top, 0 = bottom; 1 when the content fits.
  float verticalNormalizedPosition() const { return normalized(1); }
  void setVerticalNormalizedPosition(float n) { setNormalized(1, n); }
  // 0 = left, 1 = right; 0 when the content fits.
  float horizontalNormalizedPosition() const { return normalized(0); }
  void setHorizontalNormalizedPosition(float n) { setNormalized(0, n); }
  Vec2 normalizedPosition() const { return {normalized(0), normalized(1)}; }
  void setNormalizedPosition(Vec2 n);
  // Back to the start of the list: top for a vertical one, left for a horizontal one.
  void scrollToStart() { setNormalizedPosition({0.0f, 1.0f}); }

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  float normalized(int axis) const;
  void setNormalized(int axis, float n);
  void place(int axis, float n);  // without notifying
  // Moves the content by a distance in canvas units along one axis.
  void moveContent(int axis, float canvasDistance);
  Rect viewRect() const;

  Vec2 dragStartPointer_{0.0f};
  Vec2 dragStartContent_{0.0f};
};

}  // namespace tb

/*
 * Scrolls by shifting the content's anchoredPosition. The scroll position is not stored:
 * normalized() derives it from the view and content rectangles, place() does the reverse, and
 * moveContent() turns canvas distances into the content's local units. Setters and drags compare
 * the position before and after to decide whether to notify. onBeginDrag has to come before
 * onDrag, which measures from the start it records.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace tb {

void ScrollRect::reflect(Reflector<ScrollRect>& r) {
  r.field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .property("verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); })
      .property("horizontalNormalizedPosition", [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); })
      .op("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition)
      .op("scrollToStart", &ScrollRect::scrollToStart);
}

Rect ScrollRect::viewRect() const {
  if (const RectTransform* v = viewport.get()) return v->worldRect();
  return frameOf(gameObject()).canvasRect();
}

float ScrollRect::normalized(int axis) const {
  const RectTransform* c = content.get();
  // The start is the top for the vertical axis (1) and the left edge for the horizontal one (0);
  // it is also the answer when there is no content or all of it fits.
  const float atStart = axis == 1 ? 1.0f : 0.0f;
  if (!c) return atStart;
  const Rect view = viewRect(), box = c->worldRect();
  const float hidden = box.size()[axis] - view.size()[axis];
  if (hidden <= 0.0f) return atStart;
  // Example, vertical: a view from 0 to 100 and content from -200 to 100 hide 200, giving (0 +
  // 200) / 200 = 1, the top. Content from 0 to 300 gives 0, the bottom.
  return (view.min()[axis] - box.min()[axis]) / hidden;
}

void ScrollRect::moveContent(int axis, float canvasDistance) {
  RectTransform* c = content.get();
  if (!c || canvasDistance == 0.0f) return;
  const GameObject* parent = c->gameObject().parent();
  // anchoredPosition is in the parent's units, so the parent's accumulated scale converts the
  // distance; one near zero cannot be divided by, and the content stays.
  const float scale = parent ? frameOf(*parent).scale[axis] : 1.0f;
  if (std::abs(scale) < 1e-6f) return;
  c->anchoredPosition[axis] += canvasDistance / scale;
}

void ScrollRect::place(int axis, float n) {
  const RectTransform* c = content.get();
  if (!c) return;
  const Rect view = viewRect(), box = c->worldRect();
  const float hidden = box.size()[axis] - view.size()[axis];
  if (hidden <= 0.0f) {
    // Nothing to scroll: the content sits at the start (its top, or its left edge).
    moveContent(axis, axis == 1 ? view.max()[1] - box.max()[1] : view.min()[0] - box.min()[0]);
  } else {
    // With the view's lower edge at 0, 200 hidden and n 0.5, the content's lower edge goes to
    // -100; the distance from where it is now is what gets moved.
    moveContent(axis, (view.min()[axis] - clamp01(n) * hidden) - box.min()[axis]);
  }
}

void ScrollRect::setNormalized(int axis, float n) {
  const Vec2 before = normalizedPosition();
  place(axis, n);
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  const Vec2 before = normalizedPosition();
  // Both axes are placed before the comparison, so a diagonal jump notifies once.
  place(0, n.x);
  place(1, n.y);
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  dragStartPointer_ = e.pressPosition;  // follow the finger from where it went down
  if (const RectTransform* c = content.get()) dragStartContent_ = c->anchoredPosition;
}

void ScrollRect::onDrag(const PointerEvent& e) {
  RectTransform* c = content.get();
  if (!c) return;
  const Canvas* canvas = canvasOf(gameObject());
  // Pointer positions are pixels and the content moves in canvas units: at scale factor 2, a 30
  // pixel drag is 15 units.
  const float k = canvas ? canvas->rootCanvas().scaleFactor() : 1.0f;
  const Vec2 before = normalizedPosition();
  // Follow the finger from where the drag began, then stay within the content's extent.
  const Vec2 moved = (e.position - dragStartPointer_) / k;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    // Back to the recorded start before the whole distance is applied, so clamped movement does
    // not add up over events: after overshooting an edge, the content leaves it only once the
    // finger has come back as far.
    c->anchoredPosition[axis] = dragStartContent_[axis];
    moveContent(axis, moved[axis]);
    const float n = normalized(axis);
    // Content that fits must be tested by size, because normalized() reports the start for it
    // wherever the drag has put it; place() then pins it back.
    if (n < 0.0f || n > 1.0f || c->worldRect().size()[axis] <= viewRect().size()[axis]) place(axis, n);
  }
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

}  // namespace tb

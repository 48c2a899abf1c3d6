/*
 * Turns anchors, pivots and scales into rectangles on the canvas and on the screen. A frame starts
 * at a root canvas and takes one childFrame step per object down to the element; canvasToScreen
 * then applies the root canvas's scale factor. No frame is stored here, so each frameOf(object)
 * call climbs the parents again.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_parts.h"

namespace tb {

void RectTransform::reflect(Reflector<RectTransform>& r) {
  r.property("anchoredPosition", [](const RectTransform& t) {
     return Vec3(t.anchoredPosition, 0.0f);
   }).property("sizeDelta", [](const RectTransform& t) { return Vec3(t.sizeDelta, 0.0f); });
}

UiFrame canvasFrame(const Canvas& canvas) {
  const Vec2 size = canvas.size();
  return UiFrame{Rect{0.0f, 0.0f, size.x, size.y}, Vec2(0.0f), Vec2(1.0f)};
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
  return childFrame(parent, child.getComponent<RectTransform>(), child);
}

UiFrame childFrame(const UiFrame& parent, const RectTransform* t, const GameObject& child) {
  return t ? childFrame(parent, *t, Vec2(child.transform().localScale())) : parent;
}

// Recurses up the parents and stops at the first root canvas, whose frame ignores its own
// RectTransform and whatever lies above it.
UiFrame frameOf(const GameObject& object) {
  const UiParts parts = uiPartsOf(object);
  if (parts.canvas && parts.canvas->isRootCanvas()) return canvasFrame(*parts.canvas);
  const GameObject* parent = object.parent();
  return childFrame(parent ? frameOf(*parent) : UiFrame{}, parts.layout, object);
}

UiFrame frameOf(const GameObject& object, const UiFrame& parentFrame) {
  const UiParts parts = uiPartsOf(object);
  if (parts.canvas && parts.canvas->isRootCanvas()) return canvasFrame(*parts.canvas);
  return childFrame(parentFrame, parts.layout, object);
}

Rect canvasToScreen(const GameObject& object, const Rect& r) {
  const Canvas* canvas = canvasOf(object);
  if (!canvas) return r;
  const float k = canvas->rootCanvas().scaleFactor();
  return Rect{r.x * k, r.y * k, r.width * k, r.height * k};
}

// Subtracting the pivot point moves the pivot to the origin: a width of 100 with pivot 0.25 gives
// x = -25.
Rect RectTransform::rect() const {
  const GameObject* parent = gameObject().parent();
  Rect r;
  Vec2 pivotPoint;
  layoutIn(parent ? frameOf(*parent).rect : Rect{}, *this, r, pivotPoint);
  return Rect{r.x - pivotPoint.x, r.y - pivotPoint.y, r.width, r.height};
}

Rect RectTransform::worldRect() const { return frameOf(gameObject()).canvasRect(); }

Rect RectTransform::screenRect() const { return canvasToScreen(gameObject(), worldRect()); }

// Inverse of offsetMin and offsetMax. With pivot 0.5, lo 10 and hi -10 give sizeDelta -20 and
// anchoredPosition 10 - 20 * 0.5 = 0.
void RectTransform::setOffsets(Vec2 lo, Vec2 hi) {
  sizeDelta = hi - lo;
  anchoredPosition = lo + sizeDelta * pivot;
}

void RectTransform::stretchToParent() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  setOffsets(Vec2(0.0f), Vec2(0.0f));
}

void RectTransform::setScreenPosition(Vec2 screenPixels) {
  const Canvas* canvas = canvasOf(gameObject());
  const Vec2 target = canvas ? canvas->screenToCanvas(screenPixels) : screenPixels;
  const GameObject* parent = gameObject().parent();
  const UiFrame parentFrame = parent ? frameOf(*parent) : UiFrame{};
  Rect r;
  Vec2 pivotPoint;
  layoutIn(parentFrame.rect, *this, r, pivotPoint);
  // The pivot is the fixed point of the element's own scale, so only the parent's scale applies.
  const Vec2 move = target - (parentFrame.origin + parentFrame.scale * pivotPoint);
  // The move is in canvas units, so it is divided by the parent's scale: 10 units under scale 2
  // add 5. An axis with a scale near zero keeps its position, as the division would blow up.
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(parentFrame.scale[axis]) > 1e-6f) anchoredPosition[axis] += move[axis] / parentFrame.scale[axis];
}

}  // namespace tb

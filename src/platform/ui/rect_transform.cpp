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

namespace {

// The element's rectangle in its parent's local units, and its pivot point there.
void layoutIn(const Rect& parent, const RectTransform& t, Rect& out, Vec2& pivotPoint) {
  const Vec2 anchorLo = parent.min() + parent.size() * t.anchorMin;
  const Vec2 anchorHi = parent.min() + parent.size() * t.anchorMax;
  const Vec2 size = (anchorHi - anchorLo) + t.sizeDelta;
  pivotPoint = anchorLo + (anchorHi - anchorLo) * t.pivot + t.anchoredPosition;
  const Vec2 lo = pivotPoint - size * t.pivot;
  out = Rect{lo.x, lo.y, size.x, size.y};
}

}  // namespace

UiFrame canvasFrame(const Canvas& canvas) {
  const Vec2 size = canvas.size();
  return UiFrame{Rect{0.0f, 0.0f, size.x, size.y}, Vec2(0.0f), Vec2(1.0f)};
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
  return childFrame(parent, child.getComponent<RectTransform>(), child);
}

UiFrame childFrame(const UiFrame& parent, const RectTransform* t, const GameObject& child) {
  if (!t) return parent;
  UiFrame f;
  Vec2 pivotPoint;
  layoutIn(parent.rect, *t, f.rect, pivotPoint);
  // Scale about the pivot: a local point q lands at pivot + s * (q - pivot) in the parent.
  const Vec2 s(child.transform().localScale());
  f.origin = parent.origin + parent.scale * pivotPoint * (Vec2(1.0f) - s);
  f.scale = parent.scale * s;
  return f;
}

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

Rect RectTransform::rect() const {
  const GameObject* parent = gameObject().parent();
  Rect r;
  Vec2 pivotPoint;
  layoutIn(parent ? frameOf(*parent).rect : Rect{}, *this, r, pivotPoint);
  return Rect{r.x - pivotPoint.x, r.y - pivotPoint.y, r.width, r.height};
}

Rect RectTransform::worldRect() const { return frameOf(gameObject()).canvasRect(); }

Rect RectTransform::screenRect() const { return canvasToScreen(gameObject(), worldRect()); }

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
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(parentFrame.scale[axis]) > 1e-6f) anchoredPosition[axis] += move[axis] / parentFrame.scale[axis];
}

}  // namespace tb

#pragma once
// The layout of an interface element: anchors in its parent's rectangle, a pivot, and the
// offset and size of its own rectangle relative to those anchors.
//
// Only the transform's scale takes part (about the pivot, inherited by children); its position
// and rotation are ignored by the interface. An object under a canvas without a RectTransform
// takes its parent's rectangle.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace tb {

class Canvas;
class GameObject;

// Where an element's local rectangle sits on its canvas: canvas point = origin + scale * local.
struct UiFrame {
  Rect rect;  // local units
  Vec2 origin{0.0f};
  Vec2 scale{1.0f};

  Rect toCanvas(const Rect& local) const {
    return Rect::fromMinMax(origin + scale * local.min(), origin + scale * local.max());
  }
  Rect canvasRect() const { return toCanvas(rect); }
};

class RectTransform final : public Behaviour<RectTransform> {
 public:
  static constexpr std::string_view kTypeName = "RectTransform";
  static void reflect(Reflector<RectTransform>& r);

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  // Own rectangle with the pivot at the origin, in local units.
  Rect rect() const;
  // The rectangle on the canvas, in canvas units (origin bottom-left).
  Rect worldRect() const;
  // The rectangle on the screen, in pixels (origin bottom-left).
  Rect screenRect() const;

  // Distances of the corners from the anchor corners.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
  void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
  // Anchors at the parent's corners, no offsets: fills the parent.
  void stretchToParent();
  // Moves the element so that its pivot lies on this screen point (pixels, origin bottom-left).
  void setScreenPosition(Vec2 screenPixels);
};

// The element's rectangle in its parent's local units, and its pivot point there.
inline void layoutIn(const Rect& parent, const RectTransform& t, Rect& out, Vec2& pivotPoint) {
  const Vec2 anchorLo = parent.min() + parent.size() * t.anchorMin;
  const Vec2 anchorHi = parent.min() + parent.size() * t.anchorMax;
  const Vec2 size = (anchorHi - anchorLo) + t.sizeDelta;
  pivotPoint = anchorLo + (anchorHi - anchorLo) * t.pivot + t.anchoredPosition;
  const Vec2 lo = pivotPoint - size * t.pivot;
  out = Rect{lo.x, lo.y, size.x, size.y};
}

// One step down the hierarchy for a child with this layout and this scale (its transform's x and
// y): inline, as the interface walk takes it for every element.
inline UiFrame childFrame(const UiFrame& parent, const RectTransform& t, Vec2 scale) {
  UiFrame f;
  Vec2 pivotPoint;
  layoutIn(parent.rect, t, f.rect, pivotPoint);
  // Scale about the pivot: a local point q lands at pivot + s * (q - pivot) in the parent.
  f.origin = parent.origin + parent.scale * pivotPoint * (Vec2(1.0f) - scale);
  f.scale = parent.scale * scale;
  return f;
}

// The frame of an object under its canvas (a canvas root fills the screen). An object outside
// every canvas is laid out in a zero-sized parent at the origin.
UiFrame frameOf(const GameObject& object);
// The same when the frame of the object's parent is already known (UiFrame{} without a parent).
UiFrame frameOf(const GameObject& object, const UiFrame& parentFrame);
// One step down the hierarchy: the child's frame inside its parent's.
UiFrame childFrame(const UiFrame& parent, const GameObject& child);
// The same with the child's RectTransform already found (null when it has none).
UiFrame childFrame(const UiFrame& parent, const RectTransform* layout, const GameObject& child);
// The frame of a root canvas.
UiFrame canvasFrame(const Canvas& canvas);
// A rectangle in canvas units to screen pixels on the object's canvas (unchanged without one).
Rect canvasToScreen(const GameObject& object, const Rect& canvasRect);

}  // namespace tb

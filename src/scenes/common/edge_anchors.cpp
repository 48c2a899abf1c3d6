#include "scenes/common/edge_anchors.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tb::scenes {

namespace {

// 0, 0.5 or 1: which third of the reference span the centre lies in.
float third(float centre, float span) {
  if (centre < span / 3.0f) return 0.0f;
  if (centre > span * 2.0f / 3.0f) return 1.0f;
  return 0.5f;
}

}  // namespace

void EdgeAnchors::anchorToNearestEdges(RectTransform& rect, Vec2 reference) {
  const Vec2 topLeft(0.0f, 1.0f);
  if (rect.anchorMin != topLeft || rect.anchorMax != topLeft) return;
  // The element's centre on the reference, from its bottom-left corner.
  const Vec2 centre = rect.anchoredPosition + (Vec2(0.5f) - rect.pivot) * rect.sizeDelta + Vec2(0.0f, reference.y);
  const Vec2 anchor(third(centre.x, reference.x), third(centre.y, reference.y));
  if (anchor == topLeft) return;
  rect.anchoredPosition -= (anchor - topLeft) * reference;
  rect.anchorMin = rect.anchorMax = anchor;
}

void EdgeAnchors::anchorChildren() {
  for (const auto& child : gameObject().children())
    if (RectTransform* rect = child->getComponent<RectTransform>()) anchorToNearestEdges(*rect, reference);
}

}  // namespace tb::scenes

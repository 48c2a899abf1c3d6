#include "platform/ui/vertical_layout_group.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace tb {

void VerticalLayoutGroup::reflect(Reflector<VerticalLayoutGroup>& r) {
  r.field("spacing", &VerticalLayoutGroup::spacing)
      .field("paddingTop", &VerticalLayoutGroup::paddingTop)
      .field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .field("fitHeightToContent", &VerticalLayoutGroup::fitHeightToContent)
      .op("layout", &VerticalLayoutGroup::layout);
}

void VerticalLayoutGroup::layout() {
  std::vector<RectTransform*> rows;
  for (const auto& child : gameObject().children())
    if (child->activeSelf() && !child->isDestroyed())
      if (auto* t = child->getComponent<RectTransform>()) rows.push_back(t);

  auto* own = getComponent<RectTransform>();
  // The rows are below the group, so they move neither its frame nor its parent's: both are
  // found once, the parent's first.
  const GameObject* parent = gameObject().parent();
  const UiFrame parentFrame = parent ? frameOf(*parent) : UiFrame{};
  const Rect box = frameOf(gameObject(), parentFrame).rect;
  const float gaps = rows.empty() ? 0.0f : spacing * static_cast<float>(rows.size() - 1);
  const float shared =
      rows.empty() ? 0.0f : (box.height - paddingTop - paddingBottom - gaps) / static_cast<float>(rows.size());

  float top = paddingTop;
  for (RectTransform* t : rows) {
    const float h = childControlHeight ? shared : t->sizeDelta.y;
    // Anchored to the group's top edge, so the rows stay put when the group's height changes.
    if (childControlWidth) {
      t->anchorMin = Vec2(0.0f, 1.0f);
      t->anchorMax = Vec2(1.0f, 1.0f);
      t->sizeDelta.x = -(paddingLeft + paddingRight);
      t->anchoredPosition.x = paddingLeft * (1.0f - t->pivot.x) - paddingRight * t->pivot.x;
    } else {
      t->anchorMin = Vec2(0.0f, 1.0f);
      t->anchorMax = Vec2(0.0f, 1.0f);
      t->anchoredPosition.x = paddingLeft + t->pivot.x * t->sizeDelta.x;
    }
    t->sizeDelta.y = h;
    t->anchoredPosition.y = -top - (1.0f - t->pivot.y) * h;
    top += h + spacing;
  }

  if (fitHeightToContent && own && !childControlHeight) {
    const float total = top - (rows.empty() ? 0.0f : spacing) + paddingBottom;
    // The anchors' own share of the parent's height stays; sizeDelta makes up the rest.
    const float parentHeight = parent ? parentFrame.rect.height : 0.0f;
    own->sizeDelta.y = total - (own->anchorMax.y - own->anchorMin.y) * parentHeight;
  }
}

void applyLayouts(World& world) {
  const auto groups = world.enabledComponents<VerticalLayoutGroup>();
  // Found parents first; in reverse, every group comes before the groups around it.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) (*it)->layout();
}

}  // namespace tb

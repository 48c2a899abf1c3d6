/*
 * Walks the collected interface tree twice: first to gather the tint each active control puts on
 * its target graphic, then to build and visit one item per shown Image or Text. The tints must be
 * complete before the second walk, since a control may come later in the tree than its target.
 */
#include "platform/ui/ui_draw_list.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/interface_role.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace tb {

void forEachGraphic(World& world, const std::function<void(const UiDrawItem&)>& visit) {
  const std::vector<UiNode> tree = collectUi(world);

  // Controls tint their target graphics, which may sit on other objects.
  std::unordered_map<const Graphic*, Colour> tints;
  // When two controls share a target, the later one in the tree overwrites the earlier tint.
  for (const UiNode& n : tree)
    for (const auto& c : n.object->components())
      if (const auto* s = roleOf<const Selectable>(c.get()); s && c->isActiveAndEnabled())
        if (const Graphic* g = s->resolvedTargetGraphic()) tints[g] = s->tint();

  for (const UiNode& n : tree) {
    for (const auto& c : n.object->components()) {
      // Shown is the component active and enabled (what Graphic::isShown asks, without its cast back).
      const Graphic* g = asGraphic(c.get());
      if (!g || !c->isActiveAndEnabled()) continue;
      UiDrawItem item;
      item.object = n.object;
      item.image = componentAs<Image>(c.get());
      item.text = componentAs<Text>(c.get());
      if (!item.image && !item.text) continue;
      item.screenRect = n.screenRect();
      item.screenClip = n.screenClip();
      const auto tint = tints.find(g);
      item.color = g->color * (tint == tints.end() ? Colour(1.0f) : tint->second);
      item.color.a *= n.alpha;
      // Font size 14 at 2 pixels per unit and scale 0.5 gives 14 pixels; abs keeps a mirrored
      // element's size positive.
      if (item.text)
        item.fontPixels = static_cast<float>(item.text->fontSize) * n.pixelsPerUnit * std::abs(n.frame.scale.y);
      item.sortOrder = n.sortOrder;
      visit(item);
    }
  }
}

}  // namespace tb

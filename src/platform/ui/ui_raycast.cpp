/*
 * Tests the interface tree against a screen point, walking it backwards because its nodes come in
 * draw order, back to front, while hits are wanted topmost first.
 */
#include "platform/ui/ui_raycast.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

namespace {

// Each enabled filter must accept the point: one refusal drops the element, and an object without
// filters passes.
bool filtersAccept(const GameObject& o, Vec2 p) {
  for (const auto& c : o.components())
    if (const auto* f = roleOf<const RaycastFilter>(c.get()); f && c->enabled() && !f->isRaycastLocationValid(p))
      return false;
  return true;
}

Component* hitGraphic(const GameObject& o) {
  for (const auto& c : o.components())
    // Shown is the component active and enabled (what Graphic::isShown asks, without its cast back).
    if (const Graphic* g = asGraphic(c.get()); g && g->raycastTarget && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

}  // namespace

std::vector<UiHit> raycastAll(const std::vector<UiNode>& tree, Vec2 p) {
  std::vector<UiHit> hits;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    // Tested first, so that a miss costs no search through the object's components.
    if (!it->blocksRaycasts || !it->containsScreenPoint(p)) continue;
    Component* g = hitGraphic(*it->object);
    if (g && filtersAccept(*it->object, p)) hits.push_back(UiHit{it->object, g, it->sortOrder});
  }
  return hits;
}

std::vector<UiHit> raycastAll(World& world, Vec2 p) { return raycastAll(collectUi(world), p); }

}  // namespace tb

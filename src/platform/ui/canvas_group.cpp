/*
 * Folds the groups along an object's parent chain, root first, into one alpha and two flags.
 */
#include "platform/ui/canvas_group.h"

#include <vector>

#include "platform/core/game_object.h"

namespace tb {

GroupState applyGroup(GroupState above, const CanvasGroup& g) {
  // Discards everything gathered so far: under a 0.5 parent, a 0.5 group gives 0.25, but 0.5 with
  // this set.
  if (g.ignoreParentGroups) above = GroupState{};
  above.alpha *= g.alpha;
  above.interactable = above.interactable && g.interactable;
  above.blocksRaycasts = above.blocksRaycasts && g.blocksRaycasts;
  return above;
}

GroupState combineGroup(GroupState above, const GameObject& object) {
  for (const CanvasGroup* g : object.getComponents<CanvasGroup>())
    if (g->enabled()) above = applyGroup(above, *g);
  return above;
}

GroupState groupStateOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  GroupState s;
  // Runs from the root down so that a reset drops only what lies above it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = combineGroup(s, **it);
  return s;
}

}  // namespace tb

#pragma once
// The interface raycast: which drawn elements lie under a screen point, topmost first. An element
// counts when a graphic on it is shown and a raycast target, it is inside its rectangle and its
// clip, no canvas group above it lets pointers through, and no raycast filter on it refuses.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/interface_role.h"
#include "platform/ui/ui_tree.h"

namespace tb {

class World;

struct UiHit {
  GameObject* object = nullptr;
  Component* graphic = nullptr;
  int sortOrder = 0;
};

std::vector<UiHit> raycastAll(const std::vector<UiNode>& tree, Vec2 screenPoint);
std::vector<UiHit> raycastAll(World& world, Vec2 screenPoint);

// The first enabled component of type T (an interface such as PointerHandler) on the object or
// its nearest parent that has one.
template <class T>
T* findHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* h = roleOf<T>(c.get()); h && c->isActiveAndEnabled()) return h;
  return nullptr;
}

}  // namespace tb

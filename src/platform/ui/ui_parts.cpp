#include "platform/ui/ui_parts.h"

#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace tb {

namespace {

// The kinds are final types with descriptions of their own, so a component is one of them
// exactly when its description is that type's: one virtual call per component, where each
// getComponent would make one per component and kind.
template <class T>
constexpr bool knownByDescription = std::is_final_v<T>&& std::is_base_of_v<Behaviour<T>, T>;
static_assert(knownByDescription<Canvas> && knownByDescription<RectMask> && knownByDescription<RectTransform> &&
              knownByDescription<CanvasGroup>);

struct Kinds {
  const TypeInfo* canvas = &typeInfoOf<Canvas>();
  const TypeInfo* mask = &typeInfoOf<RectMask>();
  const TypeInfo* layout = &typeInfoOf<RectTransform>();
  const TypeInfo* group = &typeInfoOf<CanvasGroup>();
};

}  // namespace

UiParts uiPartsOf(const GameObject& o, GroupState above) {
  static const Kinds kinds;
  UiParts parts;
  for (const auto& owned : o.components()) {
    const Component* c = owned.get();
    if (c->isDestroyed()) continue;
    const TypeInfo* type = &c->typeInfo();
    if (type == kinds.layout) {
      if (!parts.layout) parts.layout = static_cast<const RectTransform*>(c);
    } else if (type == kinds.group) {
      if (c->enabled()) above = applyGroup(above, *static_cast<const CanvasGroup*>(c));
    } else if (type == kinds.canvas) {
      if (!parts.canvas) parts.canvas = static_cast<const Canvas*>(c);
    } else if (type == kinds.mask) {
      if (!parts.mask) parts.mask = static_cast<const RectMask*>(c);
    }
  }
  parts.group = above;
  return parts;
}

}  // namespace tb

#pragma once
// Fades and disables a whole part of the interface at once: alpha multiplies every graphic
// below it, `interactable` = false disables every control below it, `blocksRaycasts` = false
// lets pointers pass through it.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class GameObject;

class CanvasGroup final : public Behaviour<CanvasGroup> {
 public:
  static constexpr std::string_view kTypeName = "CanvasGroup";
  static void reflect(Reflector<CanvasGroup>& r) {
    r.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups at and above an object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState combineGroup(GroupState above, const GameObject& object);
// One group's effect on what comes from above (an enabled group).
GroupState applyGroup(GroupState above, const CanvasGroup& group);
GroupState groupStateOf(const GameObject& object);

}  // namespace tb

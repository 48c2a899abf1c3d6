/*
 * Answers from the object's active state alone; the pointer's position is ignored.
 */
#include "sharing/ignore_ui_raycast_when_inactive.h"

#include "platform/core/game_object.h"

namespace tb {

bool IgnoreUiRaycastWhenInactive::isRaycastLocationValid(Vec2) const { return gameObject().activeInHierarchy(); }

}  // namespace tb

#pragma once
// Keeps an interface element from catching pointers unless its object is active in the scene,
// for elements whose picture can outlast their use (a notice faded out, a panel switched off).
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

class IgnoreUiRaycastWhenInactive : public Behaviour<IgnoreUiRaycastWhenInactive>, public RaycastFilter {
 public:
  static constexpr std::string_view kTypeName = "IgnoreUiRaycastWhenInactive";

  bool isRaycastLocationValid(Vec2 screenPoint) const override;
};

}  // namespace tb

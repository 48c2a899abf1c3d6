#pragma once
// One of the two tap areas of the run screen: a press anywhere on it is one step of its foot.
// It steps on the press, not the release, so a fast rhythm is not delayed by finger lift.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

class TouchControl;

class TapArea : public Behaviour<TapArea>, public PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "TapArea";
  static void reflect(Reflector<TapArea>& r);

  bool rightFoot = false;  // false: TouchLeft, true: TouchRight
  Ref<TouchControl> control;

  void onPointerDown(const PointerEvent&) override;
};

}  // namespace tb

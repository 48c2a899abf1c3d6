#pragma once
// Pointer events as listener lists, for tap areas the scene data wires up without a class of
// their own (the run screen's left and right halves step on pointer down). Needs a raycast
// target graphic on its object or below it, such as a transparent Image.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace tb {

class EventTrigger final : public Behaviour<EventTrigger>, public PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "EventTrigger";

  UiEvent<const PointerEvent&> pointerDown;
  UiEvent<const PointerEvent&> pointerUp;
  UiEvent<const PointerEvent&> pointerClick;

  void onPointerDown(const PointerEvent& e) override { pointerDown.invoke(e); }
  void onPointerUp(const PointerEvent& e) override { pointerUp.invoke(e); }
  void onPointerClick(const PointerEvent& e) override { pointerClick.invoke(e); }
};

}  // namespace tb

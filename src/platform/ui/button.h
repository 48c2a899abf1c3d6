#pragma once
// A control that runs its click listeners when tapped (down and up over it) while interactable.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class Button final : public Behaviour<Button>, public Selectable, public PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "Button";
  static void reflect(Reflector<Button>& r);

  UiEvent<> onClick;

  // Runs the click listeners when the button is active and interactable; false otherwise.
  bool invoke();

  void onPointerClick(const PointerEvent&) override { invoke(); }
};

}  // namespace tb

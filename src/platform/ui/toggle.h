#pragma once
// An on/off control flipped by a tap. Its graphic (a check mark) is shown while it is on. In a
// group, turning one on turns the others off.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class ToggleGroup final : public Behaviour<ToggleGroup> {
 public:
  static constexpr std::string_view kTypeName = "ToggleGroup";
  static void reflect(Reflector<ToggleGroup>& r) { r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

  // Whether tapping the toggle that is on may leave the group with none on.
  bool allowSwitchOff = false;
};

class Toggle final : public Behaviour<Toggle>, public Selectable, public PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "Toggle";
  static void reflect(Reflector<Toggle>& r);

  Ref<Component> graphic;
  Ref<ToggleGroup> group;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  void awake() override { showGraphic(); }
  void onPointerClick(const PointerEvent&) override;

 private:
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = true;
};

}  // namespace tb

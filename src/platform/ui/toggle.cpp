/*
 * Flips a toggle on a tap, shows or hides its graphic, and turns off the rest of its group before
 * its own listeners run.
 */
#include "platform/ui/toggle.h"

#include "platform/core/world.h"

namespace tb {

void Toggle::reflect(Reflector<Toggle>& r) {
  reflectSelectable(r);
  r.property("isOn", [](const Toggle& t) { return t.isOn(); }).op("setIsOn", &Toggle::setIsOn);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  const ToggleGroup* g = group.get();
  // This rule binds taps alone; setIsOn(false) can still leave the group with none on.
  if (isOn_ && g && g->isActiveAndEnabled() && !g->allowSwitchOff) return;
  setIsOn(!isOn_);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  showGraphic();
  if (on && group) {
    for (Toggle* other : world().findObjectsOfType<Toggle>())
      if (other != this && other->group == group.get() && other->isOn_) other->set(false, notify);
  }
  if (notify) onValueChanged.invoke(on);
}

void Toggle::showGraphic() {
  if (Component* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace tb

/*
 * Turns a pointer press into one step call on the wired controller.
 */
#include "run/tap_area.h"

#include "run/touch_control.h"

namespace tb {

void TapArea::reflect(Reflector<TapArea>& r) {
  r.field("rightFoot", &TapArea::rightFoot).reference("control", &TapArea::control);
}

void TapArea::onPointerDown(const PointerEvent&) {
  TouchControl* c = control.get();
  // Presses are dropped when the controller is gone or this area is inactive.
  if (!c || !isActiveAndEnabled()) return;
  if (rightFoot)
    c->TouchRight();
  else
    c->TouchLeft();
}

}  // namespace tb

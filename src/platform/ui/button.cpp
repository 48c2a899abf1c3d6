#include "platform/ui/button.h"

namespace tb {

void Button::reflect(Reflector<Button>& r) {
  // Scenarios press buttons with `invoke PATH`, so no operation is registered here.
  reflectSelectable(r);
}

bool Button::invoke() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace tb

/*
 * Connects the object's own Button to presed() at awake; without a Button, nothing is bound.
 */
#include "world/touch_button_script.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace tb {

void touchButtonScript::awake() {
  if (Button* button = getComponent<Button>()) button->onClick.addListener(boundTo(*this, &touchButtonScript::presed));
}

}  // namespace tb

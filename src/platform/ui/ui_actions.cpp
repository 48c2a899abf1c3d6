/*
 * Drives and reads interface elements from outside the event flow. A tap is queued as touch input,
 * a button can also be invoked directly, and the probes read component state, returning nullopt
 * when the component is absent.
 */
#include "platform/ui/ui_actions.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace tb {

std::optional<Vec2> clickCentre(GameObject& element, int fingerId) {
  if (!element.activeInHierarchy() || !canvasOf(element)) return std::nullopt;
  // The element's rectangle is in canvas units and the input takes screen points, so it is
  // converted before its centre is taken.
  const Vec2 at = canvasToScreen(element, frameOf(element).canvasRect()).center();
  Input& in = element.world().input();
  // The input holds the release back a frame, so the touch is seen down first.
  in.queueTouchDown(fingerId, at);
  in.queueTouchUp(fingerId, at);
  return at;
}

bool invokeButton(GameObject& element) {
  // No touch or raycast is involved, so an element covering the button does not stop this.
  Button* b = element.getComponent<Button>();
  return b && element.activeInHierarchy() && b->invoke();
}

std::optional<std::string> uiText(GameObject& element) {
  if (const auto* t = element.getComponent<Text>()) return t->text;
  // Asked before the children, so that a Text below an input field is not taken for the field's
  // content.
  if (const auto* f = element.getComponent<InputField>()) return f->shownText();
  if (const auto* t = element.getComponentInChildren<Text>(false)) return t->text;
  return std::nullopt;
}

std::optional<float> uiFill(const GameObject& element) {
  if (const auto* i = element.getComponent<Image>()) return i->fillAmount();
  return std::nullopt;
}

std::optional<bool> uiInteractable(const GameObject& element) {
  // Reports the control's own flag; canvas groups and the active state do not enter into it.
  for (const auto& c : element.components())
    if (const auto* s = dynamic_cast<const Selectable*>(c.get())) return s->interactable;
  return std::nullopt;
}

std::optional<Vec2> uiAnchoredPosition(const GameObject& element) {
  if (const auto* t = element.getComponent<RectTransform>()) return t->anchoredPosition;
  return std::nullopt;
}

std::optional<Vec2> uiSizeDelta(const GameObject& element) {
  if (const auto* t = element.getComponent<RectTransform>()) return t->sizeDelta;
  return std::nullopt;
}

}  // namespace tb

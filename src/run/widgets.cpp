/*
 * Looks up the component behind a scene reference and changes or reads it, doing nothing when the
 * object or the component is absent. Placement goes through one shared lookup and text through
 * another, and nothing is kept between calls, so an element removed meanwhile is simply skipped.
 */
#include "run/widgets.h"

#include "platform/core/game_object.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tb::widgets {

namespace {

RectTransform* rectOf(const Ref<GameObject>& element) {
  GameObject* o = element.get();
  return o ? o->getComponent<RectTransform>() : nullptr;
}

Text* textComponent(GameObject* element) {
  if (!element) return nullptr;
  if (Text* t = element->getComponent<Text>()) return t;
  return element->getComponentInChildren<Text>(true);
}

}  // namespace

void show(GameObject* element, bool visible) {
  // Compares the element's own flag, not what the player sees, so an element under a hidden parent
  // still gets the right state. Repeated calls with the same value cost no activation change.
  if (element && element->activeSelf() != visible) element->setActive(visible);
}

void show(const Ref<GameObject>& element, bool visible) { show(element.get(), visible); }

bool isOpen(const Ref<GameObject>& element) {
  GameObject* o = element.get();
  return o && o->activeInHierarchy();
}

void setText(GameObject* element, const std::string& text) {
  if (Text* t = textComponent(element)) {
    // A Text anywhere below the element wins over a TextLabel3D on the element itself.
    t->text = text;
  } else if (element) {
    if (auto* label = element->getComponent<TextLabel3D>())
      label->text = text;
    else if (auto* inner = element->getComponentInChildren<TextLabel3D>(true))
      inner->text = text;
  }
}

void setText(const Ref<GameObject>& element, const std::string& text) { setText(element.get(), text); }

std::string textOf(const Ref<GameObject>& element) {
  if (Text* t = textComponent(element.get())) return t->text;
  if (GameObject* o = element.get())
    if (auto* label = o->getComponentInChildren<TextLabel3D>(true)) return label->text;
  // A missing element and an empty label give the same result, so callers cannot tell them apart.
  return std::string();
}

void place(const Ref<GameObject>& element, Vec2 anchoredPosition, Vec2 size) {
  if (RectTransform* r = rectOf(element)) {
    r->anchoredPosition = anchoredPosition;
    r->sizeDelta = size;
  }
}

void setSize(const Ref<GameObject>& element, Vec2 size) {
  if (RectTransform* r = rectOf(element)) r->sizeDelta = size;
}

void copyPlacement(const Ref<GameObject>& from, const Ref<GameObject>& to) {
  RectTransform* a = rectOf(from);
  RectTransform* b = rectOf(to);
  if (!a || !b) return;
  // Anchored positions can be copied only between siblings, where they are measured from the same
  // parent.
  if (a->gameObject().parent() == b->gameObject().parent()) {
    b->anchoredPosition = a->anchoredPosition;
    b->sizeDelta = a->sizeDelta;
    return;
  }
  // Under different parents the numbers mean different places: cover the same spot instead.
  const Rect there = a->screenRect();
  b->sizeDelta = a->worldRect().size();
  // The position set is the pivot's, so it is found inside the source's rectangle: corner (100,
  // 50), size (200, 80) and pivot (0.5, 0.5) give (200, 90).
  b->setScreenPosition(there.min() + b->pivot * there.size());
}

void placeOnScreen(const Ref<GameObject>& element, Vec2 screenPixels) {
  if (RectTransform* r = rectOf(element)) r->setScreenPosition(screenPixels);
}

void setScale(const Ref<GameObject>& element, const Vec3& scale) {
  if (GameObject* o = element.get()) o->transform().setLocalScale(scale);
}

void setInteractable(const Ref<GameObject>& element, bool interactable) {
  GameObject* o = element.get();
  if (auto* button = o ? o->getComponent<Button>() : nullptr) button->interactable = interactable;
}

}  // namespace tb::widgets

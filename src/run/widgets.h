#pragma once
// Small null-safe helpers for the interface elements the run controller drives. The scene may
// leave any of them out; a missing element is simply not touched.
#include <string>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
}

namespace tb::widgets {

void show(const Ref<GameObject>& element, bool visible);
void show(GameObject* element, bool visible);
// Shown as the player sees it (active in the hierarchy).
bool isOpen(const Ref<GameObject>& element);

// The Text on the element or below it; for labels in the scene, its TextLabel3D.
void setText(GameObject* element, const std::string& text);
void setText(const Ref<GameObject>& element, const std::string& text);
std::string textOf(const Ref<GameObject>& element);

// Anchored position and size delta of the element's RectTransform.
void place(const Ref<GameObject>& element, Vec2 anchoredPosition, Vec2 size);
void setSize(const Ref<GameObject>& element, Vec2 size);
// Gives `to` the anchored position and size of `from`; across different parents, the same spot
// on the screen.
void copyPlacement(const Ref<GameObject>& from, const Ref<GameObject>& to);
// Moves the element's pivot onto a screen point (pixels, origin bottom-left).
void placeOnScreen(const Ref<GameObject>& element, Vec2 screenPixels);

void setScale(const Ref<GameObject>& element, const Vec3& scale);

// Whether the element's Button takes taps.
void setInteractable(const Ref<GameObject>& element, bool interactable);

}  // namespace tb::widgets

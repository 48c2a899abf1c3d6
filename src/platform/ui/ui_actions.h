#pragma once
// What the scenario runner and tests do to and read from interface elements.
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace tb {

class GameObject;

// A real tap at the centre of the element: touch down at the next frame, up the frame after,
// through the world's input and so through the event system. The finger id should not be in
// use. Returns the tapped point (pixels, origin bottom-left), or nothing when the element is
// inactive or not on a canvas.
std::optional<Vec2> clickCentre(GameObject& element, int fingerId);
// Runs the click listeners of the element's button when it is active and interactable.
bool invokeButton(GameObject& element);

// Probes: the shown text (a Text on the element, its InputField, else the first active Text
// below it), the fill of its Image, whether its control is interactable, its anchored position
// and its size delta. Nothing when the element has no such part.
std::optional<std::string> uiText(GameObject& element);
std::optional<float> uiFill(const GameObject& element);
std::optional<bool> uiInteractable(const GameObject& element);
std::optional<Vec2> uiAnchoredPosition(const GameObject& element);
std::optional<Vec2> uiSizeDelta(const GameObject& element);

}  // namespace tb

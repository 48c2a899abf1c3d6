#pragma once
// What interface controls share (button, slider, toggle, input field): an interactable flag and
// a target graphic tinted by the control's state, which the renderer reads.
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/graphic.h"

namespace tb {

struct ColorBlock {
  Colour normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Colour highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Colour pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Colour disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  virtual ~Selectable() = default;

  bool interactable = true;
  // The graphic the tint applies to; when unset, the Image on the control's own object.
  Ref<Component> targetGraphic;
  ColorBlock colors;

  const Component& component() const { return *dynamic_cast<const Component*>(this); }
  // Its own flag, every canvas group above it, and the component active and enabled.
  bool isInteractable() const;
  // Pressed while a touch that went down on it is held; highlighted while it has the focus.
  State currentState() const;
  Colour tint() const;
  const Graphic* resolvedTargetGraphic() const;

 protected:
  virtual bool hasFocus() const { return false; }
};

// The reflection entries every control has; call from the control's own reflect.
template <class D>
void reflectSelectable(Reflector<D>& r) {
  r.template field<bool>("interactable", &D::interactable);
}

}  // namespace tb

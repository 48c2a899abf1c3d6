#pragma once
// What drawn interface elements share: a colour and whether pointers can hit them. Image and
// Text carry it next to their component base; code reaches it through asGraphic().
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/interface_role.h"

namespace tb {

using Colour = Vec4;  // RGBA, 0..1

class Graphic {
 public:
  virtual ~Graphic() = default;

  Colour color{1.0f};
  bool raycastTarget = true;

  const Component& component() const { return *dynamic_cast<const Component*>(this); }
  // Drawn and hit only while the component is enabled and its object active.
  bool isShown() const { return component().isActiveAndEnabled(); }
};

inline Graphic* asGraphic(Component* c) { return roleOf<Graphic>(c); }
inline const Graphic* asGraphic(const Component* c) { return roleOf<const Graphic>(c); }

}  // namespace tb

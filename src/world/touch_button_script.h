#pragma once
// touchButtonScript: one jump prompt. Its button's click marks it pressed; the obstacle that
// put it up counts it on its next frame.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class touchButtonScript : public Behaviour<touchButtonScript> {
 public:
  static constexpr std::string_view kTypeName = "touchButtonScript";
  static void reflect(Reflector<touchButtonScript>& r) {
    r.field("isPressed", &touchButtonScript::isPressed).op("presed", &touchButtonScript::presed);
  }

  bool isPressed = false;

  void presed() { isPressed = true; }

  // Listeners are not copied with a template, so every prompt binds its own button.
  void awake() override;
};

}  // namespace tb

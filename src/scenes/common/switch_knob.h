#pragma once
// The knob of an on/off switch: it sits at the right end of the pill while the switch's toggle
// (on the parent) is on and at the left end while it is off, so an off switch never looks on.
#include <string_view>

#include "platform/core/component.h"

namespace tb::scenes {

class SwitchKnob : public Behaviour<SwitchKnob> {
 public:
  static constexpr std::string_view kTypeName = "SwitchKnob";

  float offX = 30.0f;  // the knob's x in the pill, from its left edge
  float onX = 90.0f;

  void start() override { place(); }
  void lateUpdate() override { place(); }

 private:
  void place();
};

}  // namespace tb::scenes

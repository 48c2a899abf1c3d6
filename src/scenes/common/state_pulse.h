#pragma once
// Makes an element swell and settle while its animator is in one of the named states: the
// battle panels' cheers ("winner", "click", "winfly") are states of their small animators.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace tb::scenes {

class StatePulse : public Behaviour<StatePulse> {
 public:
  static constexpr std::string_view kTypeName = "StatePulse";

  std::vector<std::string> states;  // the states in which the element pulses
  float amount = 0.12f;             // how much bigger at the height of a beat
  float beatsPerSecond = 1.5f;

  void lateUpdate() override;

 private:
  float phase_ = 0.0f;
};

}  // namespace tb::scenes

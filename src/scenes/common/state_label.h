#pragma once
// Shows a text chosen by the animator state its object is in: a countdown's digits are the
// states of its animation.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace tb::scenes {

class StateLabel : public Behaviour<StateLabel> {
 public:
  static constexpr std::string_view kTypeName = "StateLabel";

  std::vector<std::pair<std::string, std::string>> texts;  // state name, text shown

  void lateUpdate() override;
};

}  // namespace tb::scenes

#pragma once
// The label next to the free-coins button: what the video pays ("+50").
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class getCoinRewardVideo : public Behaviour<getCoinRewardVideo> {
 public:
  static constexpr std::string_view kTypeName = "getCoinRewardVideo";
  void start() override;
};

}  // namespace tb

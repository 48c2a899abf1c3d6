#pragma once
// netMove: keeps the owner's avatar on the local bear. The avatar is only the bear's shadow on
// its own client, so its shadows and body are not drawn there.
#include "platform/core/component.h"

namespace tb {

class netMove : public Behaviour<netMove> {
 public:
  static constexpr std::string_view kTypeName = "netMove";

  void update() override;
};

}  // namespace tb

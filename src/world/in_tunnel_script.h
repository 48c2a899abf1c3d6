#pragma once
// inTunnelScript: a tunnel zone. It tells the run controller whether the bear is inside a tunnel
// (no jumps there); a zone removed with the bear inside lets it go.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class TouchControl;

class inTunnelScript final : public Behaviour<inTunnelScript> {
 public:
  static constexpr std::string_view kTypeName = "inTunnelScript";
  static void reflect(Reflector<inTunnelScript>& r) {
    r.property("bearInside", [](const inTunnelScript& z) { return z.bearInside_; });
  }

  Ref<TouchControl> tc;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void onDestroy() override;

 private:
  // Only a zone the bear is in may let it go: an old tunnel removed behind the bear must not
  // clear the flag of the tunnel it runs through now.
  bool bearInside_ = false;
};

}  // namespace tb

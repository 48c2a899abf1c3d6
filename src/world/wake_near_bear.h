#pragma once
// WakeNearBear: keeps an object of a tile asleep (inactive) until the bear comes within
// `distance` metres along the track, then wakes it once. A crossing animal on a tile laid far
// ahead would otherwise have walked across the lane long before the bear gets there.
#include <string_view>

#include "platform/core/component.h"
#include "run/run_session.h"

namespace tb {

class WakeNearBear : public Behaviour<WakeNearBear> {
 public:
  static constexpr std::string_view kTypeName = "WakeNearBear";
  static void reflect(Reflector<WakeNearBear>& r) { r.field("distance", &WakeNearBear::distance); }

  Ref<GameObject> sleeper;  // scene data: inactive until woken
  float distance = 45.0f;

  void update() override;

 private:
  RunSessionLink session_;
};

}  // namespace tb

#pragma once
// The restart counter that paces interstitial ads.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class AdInitiator : public Behaviour<AdInitiator> {
 public:
  static constexpr std::string_view kTypeName = "AdInitiator";
  static void reflect(Reflector<AdInitiator>& r) {
    r.property("sceneCounter", [](const AdInitiator& a) { return sceneCounter(a.world()); });
  }

  // Run restarts since the last paced interstitial. Every restart reloads the run scene, so the
  // world keeps the count, not this component.
  static int& sceneCounter(World& world);
};

}  // namespace tb

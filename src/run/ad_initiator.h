#pragma once
// The restart counter that paces interstitial ads, and the ad units the game asks for.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tb {

// Ad unit identifiers, one per kind of ad. The app provides them from its settings
// (`world.provide<AdUnits>(...)`); without them the ads service gets empty unit names.
struct AdUnits {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
};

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

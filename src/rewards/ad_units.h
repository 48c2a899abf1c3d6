#pragma once
// The ad units the game asks the ads service for, one per kind of ad, each with the game's own
// unit and the ads service's public test unit. The app provides them from its settings
// (`world.provide<AdUnitSettings>(...)`); `AdsScripts.PublishedApp` picks which set is used.
#include <string>

#include "platform/services/ads_service.h"

namespace tb {

struct AdUnitChoice {
  std::string own;
  std::string test;
  const std::string& pick(bool publishedApp) const { return publishedApp ? own : test; }
};

struct AdUnitSettings {
  AdUnitChoice banner;
  AdUnitChoice interstitial;
  AdUnitChoice rewarded;
  bool publishedApp = true;

  const AdUnitChoice& of(AdKind kind) const {
    switch (kind) {
      case AdKind::Banner:
        return banner;
      case AdKind::Interstitial:
        return interstitial;
      default:
        return rewarded;
    }
  }
};

class World;
// The unit of that kind in force: the set chosen by the live `AdsScripts`, or by the settings
// when there is none. Empty without settings.
std::string adUnit(const World& world, AdKind kind);

}  // namespace tb

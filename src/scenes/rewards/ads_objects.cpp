/*
 * Creates the objects behind the ads and hands out callbacks that look up the AdsScripts instance
 * at each call, so a call with no instance does nothing.
 */
#include "platform/core/world.h"
#include "rewards/ads_scripts.h"
#include "rewards/more_coin.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::scenes::rewards {

void buildAdsObjects(World& world) {
  world.createObject("AdsScripts").addComponent<AdsScripts>();
  world.createObject("MoreCoinTimer").addComponent<MoreCoinTimer>();
}

std::function<void()> adsOnMainMenu(World& world) {
  // Keeps the world by reference, so the callback must not outlive it.
  return [&world] {
    if (AdsScripts* ads = AdsScripts::Instance(world)) ads->MainMenu();
  };
}

std::function<void()> adsOnExit(World& world) {
  return [&world] {
    if (AdsScripts* ads = AdsScripts::Instance(world)) ads->ExitGame();
  };
}

}  // namespace tb::scenes::rewards

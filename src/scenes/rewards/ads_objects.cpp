/*
 * Puts the ad handling and the more-coins timer on two objects of their own, apart from any
 * canvas.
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

}  // namespace tb::scenes::rewards

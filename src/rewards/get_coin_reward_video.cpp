#include "rewards/get_coin_reward_video.h"

#include "platform/core/game_object.h"
#include "rewards/ads_scripts.h"
#include "run/widgets.h"

namespace tb {

// At start rather than on creation: the AdsScripts of a scene being loaded may wake after it.
void getCoinRewardVideo::start() {
  if (const AdsScripts* ads = AdsScripts::Instance(world()))
    widgets::setText(&gameObject(), "+" + std::to_string(ads->coinReward));
}

}  // namespace tb

/*
 * Loads a video and records failure in a flag shared with its callback. Each load makes a new
 * flag, so a late failure of a dropped video cannot mark the new one as failed.
 */
#include "rewards/rewarded_video.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "rewards/ad_units.h"

namespace tb {

void RewardedVideo::load(World& world, RewardedEvents events) {
  ad_.reset();
  failed_ = std::make_shared<bool>(false);
  AdsService* ads = world.service<AdsService>();
  // Counts as a failure, so a routine polling failed() stops waiting; onFailedToLoad is not
  // called.
  if (!ads) {
    *failed_ = true;
    return;
  }
  auto onFailed = std::move(events.onFailedToLoad);
  events.onFailedToLoad = [failed = failed_, onFailed](const std::string& reason) {
    *failed = true;
    log("Rewarded video failed to load: " + reason);
    if (onFailed) onFailed(reason);
  };
  ad_ = ads->loadRewarded(adUnit(world, AdKind::Rewarded), std::move(events));
}

}  // namespace tb

#pragma once
// One rewarded video a component asks for: loaded with the rewarded unit in force, shown when
// loaded. The ad handle belongs to the video, so its events die with the component; a copied
// component starts without a video.
#include <memory>

#include "platform/services/ads_service.h"

namespace tb {

class World;

class RewardedVideo {
 public:
  RewardedVideo() = default;
  RewardedVideo(const RewardedVideo&) {}
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // Drops the current video and loads a new one. Nothing happens without an ads service.
  void load(World& world, RewardedEvents events);
  bool isLoaded() const { return ad_ && ad_->isLoaded(); }
  // True once the last load failed (no fill); cleared by the next load.
  bool failed() const { return *failed_; }
  bool exists() const { return static_cast<bool>(ad_); }
  bool show() { return ad_ && ad_->show(); }

 private:
  std::unique_ptr<FullScreenAd> ad_;
  std::shared_ptr<bool> failed_ = std::make_shared<bool>(false);
};

}  // namespace tb

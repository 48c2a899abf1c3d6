#pragma once
// reviveButton: the revive offer on the end-of-run panel. Its fill shrinks while the bear is
// down and the offer goes when it is empty; watching the rewarded video through it puts the
// bear back on its feet and the run goes on from where it fell.
#include <string_view>

#include "platform/core/component.h"
#include "rewards/rewarded_video.h"

namespace tb {

class Image;
class Button;
class TouchControl;

class reviveButton : public Behaviour<reviveButton> {
 public:
  static constexpr std::string_view kTypeName = "reviveButton";
  static void reflect(Reflector<reviveButton>& r);

  Ref<Image> FillImage;    // "ImageFill"
  Ref<GameObject> block;   // "ImageBlock"
  Ref<Button> button;      // "Button", with its label "Text"
  Ref<TouchControl> plyr;  // on the object tagged "Player"
  float duration = 2.0f;   // seconds of the bear being down the offer stays
  float initDur = 2.0f;
  float lastdieDist = 0.0f;
  Ref<Button> closeButton;  // "CloseButton", shown after 1 s
  float waitCloseShow = 0.0f;
  bool buttonPress = false;  // the video is awaited

  void UserChoseToWatchAd();
  void hideDetail();

  bool pendingAd() const { return waitingForVideo_; }

  void awake() override;
  void update() override;

 private:
  void revive();
  void hideOffer();
  void setLabel(const char* text, bool interactable);
  Routine videoWhenLoaded();

  RewardedVideo rewardedAd_;
  bool waitingForVideo_ = false;
  bool videoOnScreen_ = false;  // the offer holds while its video plays
};

}  // namespace tb

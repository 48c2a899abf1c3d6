#pragma once
// obstacleTrigger: the jump prompts of an obstacle. When the bear enters its volume the bear is
// stopped and one or two prompts appear at random places on the screen, each with a ring that
// fills as the time runs out. All pressed in time: the bear jumps and is praised. Time up: it
// stumbles on at high speed into the obstacle. The first encounter and the first miss each show
// a one-time hint.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class TouchControl;
class touchButtonScript;

class obstacleTrigger : public Behaviour<obstacleTrigger> {
 public:
  static constexpr std::string_view kTypeName = "obstacleTrigger";
  static void reflect(Reflector<obstacleTrigger>& r);

  // Scene data.
  Ref<GameObject> TouchButton;  // one prompt: a button with touchButtonScript and "Image/Fill"
  Ref<GameObject> touchBlock;   // blocking layer while prompts are up
  Ref<GameObject> JumpInfo;     // praise text, its text in "energy/New Text"
  AudioClipRef touchClip, failClip;
  std::string InGameTutorialIcon, InGameTutorialIcon2;
  Ref<GameObject> tutJump;  // hint panel; no hints without it

  float slowdownLenght = 2.0f;  // seconds left to press; counts down while prompts are up
  float maxSlowDownLenght = 0.0f;
  int buttonCount = 1;
  int countTouch = 0;
  bool touch1 = false;
  bool touch2 = false;
  Ref<GameObject> touchContainer, touchContainer2, touchBlockCont, tutJumpCn;
  bool Enter = false;
  Ref<GameObject> plyr;
  float ObstTimer = 2.0f;        // carried
  float slowdownFactor = 0.05f;  // carried

  void onTriggerEnter(Collider& other) override;
  void update() override;

 private:
  void placePrompt(Ref<GameObject>& slot, int minX, int maxX);
  void missed();
  void passed();
  void countPress(Ref<GameObject>& prompt, bool& counted);
  void startHint(int number, const char* text, const std::string& icon);
  void playClip(const AudioClipRef& clip);
  TouchControl* control() const;
  Routine praise();

  bool done_ = false;  // passed or missed: the obstacle is on its way out
};

}  // namespace tb

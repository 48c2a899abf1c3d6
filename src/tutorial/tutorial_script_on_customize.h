#pragma once
// tutorialScriptOnCustomize: right after the guided tutorial, a short tour of the customisation
// screen in a text box, ending with a welcome gift of coins on the reward panel.
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/text.h"

namespace tb {

class tutorialScriptOnCustomize : public Behaviour<tutorialScriptOnCustomize> {
 public:
  static constexpr std::string_view kTypeName = "tutorialScriptOnCustomize";
  static void reflect(Reflector<tutorialScriptOnCustomize>& r) {
    r.reference("cs", &tutorialScriptOnCustomize::cs)
        .reference("cling", &tutorialScriptOnCustomize::cling)
        .reference("audioSource", &tutorialScriptOnCustomize::audioSource)
        .reference("panelReward", &tutorialScriptOnCustomize::panelReward)
        .op("closePanel", &tutorialScriptOnCustomize::closePanel);
  }

  static constexpr int kWelcomeGift = 1000;

  Ref<Text> TutText;   // the first text among the component's children
  Ref<Component> cs;   // the bear's skin changer on the customisation screen (scene)
  AudioClipRef cling;  // (scene)
  Ref<AudioSource> audioSource;
  Ref<GameObject> panelReward;    // template: "ButtonX2", "Button Close", "Text Info", "Text Info2"
  Ref<GameObject> dailyRewardGo;  // the gift's panel while it is open

  // Removes the gift's panel, if open.
  void closePanel();

  void awake() override;

 private:
  Routine tour();
  void say(const char* text, bool withCling = true);
  void changeSkin(int step);
  void giveWelcomeGift();
};

}  // namespace tb

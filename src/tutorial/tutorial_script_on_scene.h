#pragma once
// tutorialScriptOnScene: on the first run scene after the customisation tour, two pictures in
// turn show the new player what to do, once.
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_source.h"

namespace tb {

class tutorialScriptOnScene : public Behaviour<tutorialScriptOnScene> {
 public:
  static constexpr std::string_view kTypeName = "tutorialScriptOnScene";
  static void reflect(Reflector<tutorialScriptOnScene>& r) {
    r.reference("Tut1", &tutorialScriptOnScene::Tut1)
        .reference("Tut2", &tutorialScriptOnScene::Tut2)
        .reference("cling", &tutorialScriptOnScene::cling)
        .reference("audioSource", &tutorialScriptOnScene::audioSource);
  }

  Ref<GameObject> Tut1, Tut2;  // the two pictures (scene)
  AudioClipRef cling;
  Ref<AudioSource> audioSource;

  void awake() override;

 private:
  Routine showPictures();
  void playCling();
};

}  // namespace tb

#pragma once
// SkinUnlock: the lock over a bear skin the player does not own. Its button opens the skin's
// detail panel, where the skin is bought with coins and worn at once.
#include <string>

#include "platform/core/component.h"
#include "platform/fx/audio_source.h"

namespace tb {

class SkinUnlock : public Behaviour<SkinUnlock> {
 public:
  static constexpr std::string_view kTypeName = "SkinUnlock";
  static void reflect(Reflector<SkinUnlock>& r);

  static constexpr float kUnlockVolume = 0.8f;
  static constexpr const char* kUnlockLabel = "unlock";

  Ref<GameObject> DetailPanel;  // panel template
  std::string playerName;
  // The skin shown, given by the bear's CharacterCustom each time it shows a locked skin.
  std::string SkinName;
  int SkinPrice = 0;
  std::string SkinsSpite;  // sprite path
  int SkinIndex = 0;
  std::string SkinDescription;
  std::string ValDetailPrice, ValDetailName, ValDetailDesc;
  AudioClipRef SoundUnlock;
  Ref<AudioSource> audioSource;  // (scene) plays SoundUnlock
  Ref<GameObject> dp;            // the open panel
  Ref<GameObject> RunButton, BattleButton;

  void awake() override;

  void showDetailPanel();
  void buyItem();
  void hideDetail();
  void noMoneyMan();
};

}  // namespace tb

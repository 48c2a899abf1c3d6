#pragma once
// getPlayerCoin: the coin counter. Once a second it reads the coins again; a change blinks the
// counter, flies the difference ("+N", or "+-N" for coins spent) from its "FlyCoin" child and
// plays the coin sound when the player has it on.
#include <optional>

#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class Animator;
class AudioSource;

class getPlayerCoin : public Behaviour<getPlayerCoin> {
 public:
  static constexpr std::string_view kTypeName = "getPlayerCoin";
  static void reflect(Reflector<getPlayerCoin>& r);

  static constexpr float kFlyShown = 1.5f;

  float frequency = 1.0f;
  Ref<Animator> anim;      // the counter's blink
  Ref<AudioSource> audio;  // plays `coinSound`
  AudioClipRef coinSound;

  void awake() override;
  void update() override;

 private:
  void show(int coins);
  Routine hideFlyLater(Ref<GameObject> fly);
  float countdown_ = 0.0f;
  std::optional<int> shown_;
};

}  // namespace tb

#pragma once
// The click of a button, and on buttons that ask for it a light tap of the vibration when the
// player's vibration setting is on. The click does not follow the sound settings.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class AudioSource;

class clickSound : public Behaviour<clickSound> {
 public:
  static constexpr std::string_view kTypeName = "clickSound";
  static void reflect(Reflector<clickSound>& r);

  AudioClipRef sound;      // scene data
  bool vibrate = false;    // scene data
  std::string playerName;  // the global key naming the player, set on creation

  void PlaySound();

  // Adds its sound source and binds PlaySound to the button on its own object.
  void awake() override;

 private:
  Ref<AudioSource> source_;
};

}  // namespace tb

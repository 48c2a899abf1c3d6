#include "sharing/click_sound.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_output.h"
#include "platform/fx/audio_source.h"
#include "platform/services/vibration_service.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

void clickSound::reflect(Reflector<clickSound>& r) {
  r.field("vibrate", &clickSound::vibrate)
      .field("playerName", &clickSound::playerName)
      .op("PlaySound", &clickSound::PlaySound);
}

void clickSound::awake() {
  // A copy of a clicking button already has its source (the reference was carried over).
  if (!source_) {
    AudioSource& source = gameObject().addComponent<AudioSource>();
    source_ = Ref<AudioSource>(&source);
  }
  if (AudioSource* source = source_.get()) {
    source->setEnabled(true);
    source->clip = sound;
    source->playOnAwake = false;
  }
  playerName = std::string(keys::username);
  if (Button* button = getComponent<Button>()) button->onClick.addListener(boundTo(*this, &clickSound::PlaySound));
}

void clickSound::PlaySound() {
  // Sent straight to the output with the source's settings: most buttons close the panel they
  // sit on, and a sound played on the source would stop the moment its object is hidden.
  AudioSource* source = source_.get();
  AudioOutput* out = world().service<AudioOutput>();
  if (out && sound && source && !source->mute) out->play(sound, {source->volume, source->pitch, false, 0.0f});
  if (!vibrate) return;
  PreferencesStore* store = Profile::storeOf(world());
  const Profile player(store, Profile(store, "").getString(playerName));
  if (player.userInt(suffix::vibrationSetting) != 1) return;
  if (VibrationService* v = world().service<VibrationService>()) v->peek();
}

}  // namespace tb

// What the run controller's concerns share: sounds, animator parameters, copies of effect
// templates, vibration, camera shakes, the player's profile and the signed-in game services.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/services/camera_shake.h"
#include "platform/services/game_services.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"

namespace tb {

// Looks the service up on each call; where none is registered the shake is simply dropped.
void TouchControl::shake(float duration, float magnitude, float delay) {
  if (CameraShake* s = world().service<CameraShake>()) s->shake(duration, magnitude, delay);
}

void TouchControl::vibrate(int milliseconds) {
  if (milliseconds <= 0) return;  // nothing to feel
  if (VibrationService* v = world().service<VibrationService>()) v->vibrate(milliseconds);
}

// Reads the stored setting each time, not the vibration field that mainStart fills, so a changed
// setting counts at once.
void TouchControl::vibrateIfSetting() {
  if (profile().userInt(suffix::vibrationSetting) != 1) return;
  if (VibrationService* v = world().service<VibrationService>()) v->vibrateDefault();
}

// A missing source or an empty clip means silence, so callers need not test their clip fields.
void TouchControl::playOneShot(const AudioClipRef& clip, float volume) {
  if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip, volume);
}

bool TouchControl::audioPlaying() const {
  const AudioSource* source = audioSource.get();
  return source && source->isPlaying();
}

// Returns null for an empty effect. Otherwise the copy is already due for destruction after
// lifetime, so a caller must not keep the pointer longer than that.
GameObject* TouchControl::spawn(const Ref<GameObject>& effect, const Vec3& position, const Quat& rotation,
                                GameObject* parent, float lifetime) {
  GameObject* original = effect.get();
  if (!original) return nullptr;
  GameObject& copy = world().instantiate(*original, position, rotation, parent);
  world().destroy(copy, lifetime);
  return &copy;
}

void TouchControl::setTrigger(const char* name) {
  // All three animator helpers skip a missing animator, which lets the run logic go on without
  // one.
  if (anim) anim->setTrigger(name);
}

void TouchControl::resetTrigger(const char* name) {
  if (anim) anim->resetTrigger(name);
}

void TouchControl::setBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

// Built afresh from namePlayer on each call: once the name changes, later calls use the other
// player's values, while a Profile kept from before was made with the old name.
Profile TouchControl::profile() const { return Profile(Profile::storeOf(world()), namePlayer); }

// Folds two cases, no service and not signed in, into one null, so callers have a single test to
// make.
GameServices* TouchControl::signedInServices() const {
  GameServices* services = world().service<GameServices>();
  return services && services->isAuthenticated() ? services : nullptr;
}

// Reports 100 percent in one go. The id is copied into the callback, which may run after this call
// has returned; if nobody is signed in, nothing is sent or queued.
void TouchControl::reportAchievement(const char* id) {
  if (GameServices* services = signedInServices())
    services->reportProgress(id, 100.0,
                             [name = std::string(id)](bool ok) { log(name + (ok ? " unlocked" : " unlock failed")); });
}

// Adds a single step, for achievements that take several; endBoost calls it once per finished
// boost.
void TouchControl::incrementAchievement(const char* id) {
  if (GameServices* services = signedInServices())
    services->incrementAchievement(
        id, 1, [name = std::string(id)](bool ok) { log(name + (ok ? " incremented" : " increment failed")); });
}

}  // namespace tb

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
#include "run/run_controller.h"

namespace tb {

// The service is looked up on each call, and a world without a camera shake simply ignores the
// request.
void RunController::shake(float duration, float magnitude, float delay) {
  if (CameraShake* s = world().service<CameraShake>()) s->shake(duration, magnitude, delay);
}

void RunController::vibrate(int milliseconds) {
  if (milliseconds <= 0) return;  // nothing to feel
  if (VibrationService* v = world().service<VibrationService>()) v->vibrate(milliseconds);
}

// Only a stored setting of exactly 1 vibrates. vibrate(int) does not read the setting, so a caller
// that must respect it has to come through here.
void RunController::vibrateIfSetting() {
  if (profile().userInt(suffix::vibrationSetting) != 1) return;
  if (VibrationService* v = world().service<VibrationService>()) v->vibrateDefault();
}

// Tests both the source and the clip, so a clip left unset in the scene plays nothing and callers
// need no check of their own.
void RunController::playOneShot(const AudioClipRef& clip, float volume) {
  if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip, volume);
}

bool RunController::audioPlaying() const {
  const AudioSource* source = audioSource.get();
  return source && source->isPlaying();
}

// Returns null when the template reference is empty. Otherwise the copy is already booked for
// destruction after lifetime seconds, so a caller must not keep the pointer beyond that.
GameObject* RunController::spawn(const Ref<GameObject>& effect, const Vec3& position, const Quat& rotation,
                                 GameObject* parent, float lifetime) {
  GameObject* original = effect.get();
  if (!original) return nullptr;
  GameObject& copy = world().instantiate(*original, position, rotation, parent);
  world().destroy(copy, lifetime);
  return &copy;
}

void RunController::setTrigger(const char* name) {
  if (anim) anim->setTrigger(name);
}

void RunController::resetTrigger(const char* name) {
  if (anim) anim->resetTrigger(name);
}

void RunController::setBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

// Built afresh from the current namePlayer, so a call made after a change of name uses the new
// one.
Profile RunController::profile() const { return Profile(Profile::storeOf(world()), namePlayer); }

// Null stands for both a missing service and a player who is not signed in, which leaves callers a
// single test.
GameServices* RunController::signedInServices() const {
  GameServices* services = world().service<GameServices>();
  return services && services->isAuthenticated() ? services : nullptr;
}

void RunController::reportAchievement(const char* id) {
  // The callback owns a copy of the id as a string, because the answer may arrive after the
  // caller's pointer has gone.
  if (GameServices* services = signedInServices())
    services->reportProgress(id, 100.0,
                             [name = std::string(id)](bool ok) { log(name + (ok ? " unlocked" : " unlock failed")); });
}

void RunController::incrementAchievement(const char* id) {
  if (GameServices* services = signedInServices())
    services->incrementAchievement(
        id, 1, [name = std::string(id)](bool ok) { log(name + (ok ? " incremented" : " increment failed")); });
}

}  // namespace tb

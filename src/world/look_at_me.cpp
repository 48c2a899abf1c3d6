/*
 * Waits each frame for the bear to come within range, then runs two phases through the bear's
 * TouchControl: look() while lookDuration lasts, lookBack() from then on. Both phases write the
 * camera offset, the sound and the camera's rotation a small step per frame. While the bear is
 * Supersonic the whole update pauses, countdown included.
 */
#include "world/look_at_me.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "run/touch_control.h"
#include "world/world_support.h"

namespace tb {

namespace {

constexpr float kSoundStep = 0.05f;

// Moves an angle in degrees a fraction of the way to `target`, the shortest way round.
float easeAngle(float current, float target, float fraction) {
  // fmod leaves a difference between -360 and 360, so one correction is enough. From 350 to 0 it
  // is -350, which becomes 10; a fraction of 0.2 then gives 352.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return current + delta * fraction;
}

}  // namespace

void lookAtMe::start() { player = Ref<TouchControl>(world_support::findBear(world())); }

void lookAtMe::update() {
  TouchControl* t = player.get();
  if (!t || t->Supersonic) return;
  const Vec3 bear = t->transform().position();
  const Vec3 here = transform().position();
  // The flag latches, so the look goes on after the bear has run past and out of range.
  if (!doTrigerDistance && glm::length(here - bear) <= TriggerDistance && bear.y < here.y && bear.z < here.z)
    doTrigerDistance = true;
  if (!doTrigerDistance) return;
  lookDuration -= time().deltaTime;
  if (lookDuration > 0.0f) {
    look(*t);
  } else {
    lookDuration = 0.0f;
    lookBack(*t);
  }
}

void lookAtMe::look(TouchControl& t) {
  t.offsetCamPlayer = {t.offsetCamPlayer.x, 1.0f, -10.0f};
  if (AudioSource* sound = t.audioSource.get()) {
    // From 1.0, steps of 0.05 reach about 0.5 in some ten frames.
    if (sound->pitch > 0.5f) sound->pitch -= kSoundStep;
    if (sound->volume > 0.5f) sound->volume -= kSoundStep;
  }
  if (GameObject* camera = world_support::mainCamera(world())) {
    const Vec3 dir = transform().position() - camera->transform().position();
    // A zero-length direction cannot be normalized, so the camera keeps its rotation when it sits
    // on this object.
    if (glm::length(dir) > 1e-4f) {
      const Quat target = glm::quatLookAtLH(glm::normalize(dir), Vec3(0.0f, 1.0f, 0.0f));
      camera->transform().setRotation(glm::slerp(camera->transform().rotation(), target, 0.1f));
    }
  }
  log("RORORT");
}

void lookAtMe::lookBack(TouchControl& t) {
  t.offsetCamPlayer = {t.offsetCamPlayer.x, 0.0f, 0.0f};
  if (AudioSource* sound = t.audioSource.get()) {
    if (sound->pitch < 1.0f) sound->pitch += kSoundStep;
    if (sound->volume < 1.0f) sound->volume += kSoundStep;
  }
  if (GameObject* camera = world_support::mainCamera(world())) {
    const Vec3 a = camera->transform().localEulerAngles();
    camera->transform().setLocalEulerAngles(
        {easeAngle(a.x, 0.0f, 0.2f), easeAngle(a.y, 0.0f, 0.2f), easeAngle(a.z, 0.0f, 0.2f)});
  }
}

}  // namespace tb

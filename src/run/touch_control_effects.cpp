// The feel of the run: the camera rig trailing the bear with offsets by situation, streaks and
// sparks, talk bubbles, the distance label pop, shakes, vibrations and sounds.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/services/camera_shake.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kLookAhead = 10.0f;
constexpr float kSlideReach = 2.0f;
constexpr int kSlideEvery = 125;  // metres
constexpr float kBubbleHeight = 2.3f;
constexpr float kBubbleSeconds = 2.0f;
constexpr float kSparkSeconds = 1.0f;

}  // namespace

// The rig covers the fraction camSpeed of its remaining way on each call, so it trails the bear
// instead of being fixed to it. From slipTime 1 on it is left alone here, because updateFall then
// pushes the rig through its Rigidbody and a follow step would pull it back.
void TouchControl::followCamera() {
  GameObject* rig = cameras.get();
  if (!rig || slipTime >= 1) return;
  Transform& t = rig->transform();
  const Vec3 bear = transform().position();
  t.setPosition(glm::mix(t.position(), bear + offset + offsetCamPlayer, camSpeed));
  const Quat from = t.rotation();
  // lookAt is used only to work out the target rotation; the slerp from the saved one then
  // replaces it. A frame of 0.02 s turns the rig 20% of the way, and the clamp stops frames longer
  // than 0.1 s from turning past the target.
  t.lookAt(bear + Vec3(0.0f, 0.0f, kLookAhead));
  const Quat towards = t.rotation();
  t.setRotation(glm::slerp(from, towards, clamp01(10.0f * time().deltaTime)));
}

// A slide swings the camera sideways and back; one starts at every 125 m mark.
bool TouchControl::slideNow() {
  // A slide under way keeps answering true until slideCameraX clears the flag, so the bear can
  // leave the mark without cutting the swing short.
  if (doSlideCam) return true;
  // Rounding up makes the mark a whole metre wide: 124.3 becomes 125 and starts a slide. Zero is
  // excluded because it too divides by 125 without remainder.
  if (distance == 0.0f || static_cast<int>(std::ceil(distance)) % kSlideEvery != 0) return false;
  doSlideCam = true;
  doSlideDir = random().range(0, 2);
  return true;
}

void TouchControl::slideCameraX() {
  const float dt = time().deltaTime;
  const float way = doSlideDir == 1 ? -1.0f : 1.0f;  // 1 swings towards -x
  float& x = offset.x;
  if (!doSlideCamBack) {
    x += way * dt;
    // Multiplying by way lets one test serve both directions: with way -1, an x of -2 gives 2 and
    // turns the swing around. At one unit per second, a swing from the centre takes about two
    // seconds out and two back.
    if (x * way >= kSlideReach) doSlideCamBack = true;
  } else {
    x -= way * dt;
    if (x * way <= 0.0f) doSlideCam = doSlideCamBack = false;
  }
}

// The situation offset, rule by rule; a later rule overrides an earlier one.
void TouchControl::updateCameraOffsets() {
  if (inTunnel) {
    if (snowParticle) snowParticle->stop();
    // The tunnel also zeroes x. The slide flags stay as they are, so an interrupted slide goes on
    // from the centre after the tunnel.
    offset = {0.0f, 2.5f, -10.0f};
    return;
  }
  if (snowParticle) snowParticle->play();
  // Leaves x untouched, since the sideways offset belongs to slideCameraX and must carry over from
  // frame to frame.
  auto set = [this](float y, float z) {
    offset.y = y;
    offset.z = z;
  };
  const bool near = isEnemyNear;
  if (IsRunning) {
    if (near) {
      set(11.5f, -19.0f);
    } else if (slideNow()) {
      set(6.0f, -8.5f);
      slideCameraX();
    } else {
      set(6.0f, -7.0f);
    }
  }
  if (near) set(11.5f, -19.0f);
  if (Supersonic && !near) set(11.0f, -8.0f);
  if (isBattleStart() && !near) set(7.0f, -10.0f);
  // A running bear has already had its slide advanced above, and going on would move it twice in
  // one frame. An enemy nearby keeps the wide view just set.
  if (IsRunning || near) return;
  if (slideNow()) {
    set(5.0f, -8.5f);
    slideCameraX();
  } else {
    set(7.0f, -9.5f);
  }
}

void TouchControl::updateStreaks() {
  ParticleSystem* streaks = snowParticle.get();
  if (!streaks) return;
  int burst = 0;
  // Without the boost the burst grows with speed: 0 up to 25, 2 at 37.5, and 4 from 50 on.
  if (Supersonic)
    burst = isBattleStart() ? 4 : 10;
  else
    burst = static_cast<int>(std::floor(lerp(0.0f, 4.0f, clamp01((speedContainer - 25.0f) / 25.0f))));
  streaks->setBurstCount(0, burst);
}

// A slip strikes sparks from the other foot.
void TouchControl::spark(Side slipSide) {
  startRoutine(sparkRoutine(slipSide == Side::Left ? FireRightParticle : FireLeftParticle));
}

// The reference is taken by value so that it lives in the coroutine across the wait. It is tested
// again afterwards because the particle system may be gone by then.
Routine TouchControl::sparkRoutine(Ref<ParticleSystem> sparks) {
  if (!sparks) co_return;
  sparks->play();
  co_await waitSeconds(kSparkSeconds);
  if (sparks) sparks->stop();
}

void TouchControl::TalkComment(std::string text) { startRoutine(talkRoutine(std::move(text))); }

// Bubbles never overlap: a request made while one shows waits for it.
Routine TouchControl::talkRoutine(std::string text) {
  static const char* const kExclamations[] = {"Woahh!", "So Fast!", "@_@", "Yihaaa!", "Swosh!"};
  while (istalk) co_await nextFrame();
  // Set before the first wait, so other waiting requests see it at once and keep looping. It is
  // held for the bubble's whole lifetime and then lets one of them through.
  istalk = true;
  co_await waitSeconds(0.1f);
  if (text.empty()) text = kExclamations[random().range(0, 5)];
  if (GameObject* bubbleTemplate = talkBubble.get()) {
    // The text goes into the template before it is copied, so the spawned bubble already carries
    // it.
    widgets::setText(bubbleTemplate->find("energy/New Text"), text);
    spawn(talkBubble, transform().position() + Vec3(0.0f, kBubbleHeight, 0.0f), transform().rotation(), &gameObject(),
          kBubbleSeconds);
  }
  co_await waitSeconds(kBubbleSeconds);
  istalk = false;
}

void TouchControl::ScoreAnim(float duration, float /*delay: unused*/) {
  if (stepText) startRoutine(scoreAnimRoutine(duration));
}

Routine TouchControl::scoreAnimRoutine(float duration) {
  Ref<GameObject> label = stepText;
  if (!label) co_return;
  label->transform().setLocalScale(Vec3(1.0f));
  const float z = label->transform().localScale().z;
  const double started = time().time;
  // Each frame adds 0.1 to width and height, so ten frames double the label. A slip ends the
  // growth early, and both ways out of the loop restore scale 1.
  while (time().time - started < duration && slipTime < 1) {
    if (!label) co_return;
    const Vec3 s = label->transform().localScale();
    label->transform().setLocalScale({s.x + 0.1f, s.y + 0.1f, z});
    co_await nextFrame();
  }
  if (label) label->transform().setLocalScale(Vec3(1.0f));
}

void TouchControl::GoshakeCameras() { shake(0.1f, 0.5f, 0.0f); }

void TouchControl::playImpactSound() { playOneShot(impact, 1.0f); }

void TouchControl::shake(float duration, float magnitude, float delay) {
  if (CameraShake* s = world().service<CameraShake>()) s->shake(duration, magnitude, delay);
}

// Does not look at the player's setting; step tests its vibration flag before calling.
// vibrateIfSetting reads the profile itself.
void TouchControl::vibrate(int milliseconds) {
  if (milliseconds <= 0) return;  // nothing to feel
  if (VibrationService* v = world().service<VibrationService>()) v->vibrate(milliseconds);
}

void TouchControl::vibrateIfSetting() {
  if (profile().userInt(suffix::vibrationSetting) != 1) return;
  if (VibrationService* v = world().service<VibrationService>()) v->vibrateDefault();
}

void TouchControl::playOneShot(const AudioClipRef& clip, float volume) {
  if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip, volume);
}

bool TouchControl::audioPlaying() const {
  const AudioSource* source = audioSource.get();
  return source && source->isPlaying();
}

// Removal is scheduled as soon as the copy exists, so callers need not clean up, but they must not
// keep the returned pointer beyond the lifetime. An empty effect reference yields null and spawns
// nothing.
GameObject* TouchControl::spawn(const Ref<GameObject>& effect, const Vec3& position, const Quat& rotation,
                                GameObject* parent, float lifetime) {
  GameObject* original = effect.get();
  if (!original) return nullptr;
  GameObject& copy = world().instantiate(*original, position, rotation, parent);
  world().destroy(copy, lifetime);
  return &copy;
}

void TouchControl::setTrigger(const char* name) {
  if (anim) anim->setTrigger(name);
}
void TouchControl::resetTrigger(const char* name) {
  if (anim) anim->resetTrigger(name);
}
void TouchControl::setBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

}  // namespace tb

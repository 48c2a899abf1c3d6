/*
 * Turns the state of a run into what the player sees and hears: camera offset, particle bursts,
 * sparks, speech bubbles and label animation. updateCameraOffsets chooses the offset and
 * followCamera applies it to the rig, with the slide's progress kept in flags on the controller.
 * Effects that last longer than a frame are routines started on the controller, and those that
 * take it by reference need it to outlive them.
 */
#include "run/run_feedback.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/services/camera_shake.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/camera_follow.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kSlideReach = 2.0f;
constexpr int kSlideEvery = 125;  // metres
constexpr float kBubbleHeight = 2.3f;
constexpr float kBubbleSeconds = 2.0f;
constexpr float kSparkSeconds = 1.0f;

}  // namespace

void RunFeedback::followCamera(RunController& tc) {
  const Vec3 bear = tc.transform().position();
  // The first call has no earlier position and reports no movement. The position is stored even
  // when the camera does not follow, so that following again does not bring one large jump.
  const Vec3 moved = haveLastBear_ ? bear - lastBear_ : Vec3(0.0f);
  lastBear_ = bear;
  haveLastBear_ = true;
  GameObject* rig = tc.cameras.get();
  if (!rig || tc.slipTime >= 1) return;
  followBear(rig->transform(), bear, tc.offset + tc.offsetCamPlayer, tc.camSpeed, tc.time().deltaTime, moved);
}

// A slide swings the camera sideways and back; one starts at every 125 m mark.
bool RunFeedback::slideNow(RunController& tc) {
  if (tc.doSlideCam) return true;
  // Rounding up makes the trigger span the metre before the mark: 124.3 becomes 125 and starts a
  // slide, 125.1 becomes 126 and does not. Zero is excluded because it divides evenly too.
  if (tc.distance == 0.0f || static_cast<int>(std::ceil(tc.distance)) % kSlideEvery != 0) return false;
  tc.doSlideCam = true;
  tc.doSlideDir = tc.random().range(0, 2);
  return true;
}

// Multiplying by way lets one test serve both directions: towards -x, x = -2 gives 2 and turns the
// swing back. At one unit per second, a swing from 0 takes about four seconds.
void RunFeedback::slideCameraX(RunController& tc) {
  const float dt = tc.time().deltaTime;
  const float way = tc.doSlideDir == 1 ? -1.0f : 1.0f;  // 1 swings towards -x
  float& x = tc.offset.x;
  if (!tc.doSlideCamBack) {
    x += way * dt;
    if (x * way >= kSlideReach) tc.doSlideCamBack = true;
  } else {
    x -= way * dt;
    if (x * way <= 0.0f) tc.doSlideCam = tc.doSlideCamBack = false;
  }
}

// The situation offset, rule by rule; a later rule overrides an earlier one.
void RunFeedback::updateCameraOffsets(RunController& tc) {
  // Sets x as well, unlike the rules below, and returns before any slide can advance.
  if (tc.inTunnel) {
    if (tc.snowParticle) tc.snowParticle->stop();
    tc.offset = {0.0f, 2.5f, -10.0f};
    return;
  }
  if (tc.snowParticle) tc.snowParticle->play();
  // Leaves x alone, because it belongs to the slide.
  auto set = [this, &tc](float y, float z) {
    tc.offset.y = y;
    tc.offset.z = z;
  };
  const bool near = tc.isEnemyNear;
  if (tc.IsRunning) {
    if (near) {
      set(11.5f, -19.0f);
    } else if (slideNow(tc)) {
      set(6.0f, -8.5f);
      slideCameraX(tc);
    } else {
      set(tc.form().runningCameraHeight, tc.form().runningCameraBack);
    }
  }
  if (near) set(11.5f, -19.0f);
  if (tc.Supersonic && !near) set(11.0f, -8.0f);
  if (tc.isBattleStart() && !near) set(7.0f, -10.0f);
  // A running bear has already advanced its slide above, and a second step would double its speed.
  // For a bear not running, the offsets below replace the boost and battle ones.
  if (tc.IsRunning || near) return;
  if (slideNow(tc)) {
    set(5.0f, -8.5f);
    slideCameraX(tc);
  } else {
    set(7.0f, -9.5f);
  }
}

void RunFeedback::updateStreaks(RunController& tc) {
  ParticleSystem* streaks = tc.snowParticle.get();
  if (!streaks) return;
  int burst = 0;
  // Outside a boost the burst grows with speed: 0 up to 25, 2 at 37.5 and 4 from 50 on.
  if (tc.Supersonic)
    burst = tc.isBattleStart() && tc.form().boostBurstInBattle ? 4 : tc.form().boostStreakBurst;
  else
    burst = static_cast<int>(std::floor(lerp(0.0f, 4.0f, clamp01((tc.speedContainer - 25.0f) / 25.0f))));
  streaks->setBurstCount(0, burst);
}

// A slip strikes sparks from the other foot.
void RunFeedback::spark(RunController& tc, Side slipSide) {
  tc.startRoutine(sparkRoutine(slipSide == Side::Left ? tc.FireRightParticle : tc.FireLeftParticle));
}

Routine RunFeedback::sparkRoutine(Ref<ParticleSystem> sparks) {
  if (!sparks) co_return;
  sparks->play();
  co_await waitSeconds(kSparkSeconds);
  // Tested again because the particle system may have been destroyed during the wait.
  if (sparks) sparks->stop();
}

void RunFeedback::TalkComment(RunController& tc, std::string text) {
  tc.startRoutine(talkRoutine(tc, std::move(text)));
}

// Bubbles never overlap: a request made while one shows waits for it.
Routine RunFeedback::talkRoutine(RunController& tc, std::string text) {
  static const char* const kExclamations[] = {"Woahh!", "So Fast!", "@_@", "Yihaaa!", "Swosh!"};
  while (tc.istalk) co_await nextFrame();
  // No wait separates the loop's end from this line, so two waiting requests cannot both get
  // through.
  tc.istalk = true;
  co_await waitSeconds(0.1f);
  if (text.empty()) text = kExclamations[tc.random().range(0, 5)];
  if (GameObject* bubbleTemplate = tc.talkBubble.get()) {
    // The text goes into the template first, so the copy spawned next already carries it.
    widgets::setText(bubbleTemplate->find("energy/New Text"), text);
    tc.spawn(tc.talkBubble, tc.transform().position() + Vec3(0.0f, kBubbleHeight, 0.0f), tc.transform().rotation(),
             &tc.gameObject(), kBubbleSeconds);
  }
  // As long as the bubble lives, so the next request starts when it is gone.
  co_await waitSeconds(kBubbleSeconds);
  tc.istalk = false;
}

void RunFeedback::ScoreAnim(RunController& tc, float duration, float /*delay: unused*/) {
  if (tc.stepText) tc.startRoutine(scoreAnimRoutine(tc, duration));
}

Routine RunFeedback::scoreAnimRoutine(RunController& tc, float duration) {
  Ref<GameObject> label = tc.stepText;
  if (!label) co_return;
  label->transform().setLocalScale(Vec3(1.0f));
  const float z = label->transform().localScale().z;
  const double started = tc.time().time;
  // Growth is 0.1 per frame, not per second: six frames take the label from 1.0 to 1.6. A slip
  // ends it early, and the scale then returns to 1.
  while (tc.time().time - started < duration && tc.slipTime < 1) {
    if (!label) co_return;
    const Vec3 s = label->transform().localScale();
    label->transform().setLocalScale({s.x + 0.1f, s.y + 0.1f, z});
    co_await nextFrame();
  }
  if (label) label->transform().setLocalScale(Vec3(1.0f));
}

void RunFeedback::GoshakeCameras(RunController& tc) { tc.shake(0.1f, 0.5f, 0.0f); }

void RunFeedback::playImpactSound(RunController& tc) { tc.playOneShot(tc.impact, 1.0f); }

}  // namespace tb

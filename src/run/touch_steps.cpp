#include "run/touch_steps.h"

#include <charconv>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "platform/ui/event_system.h"
#include "profile/profile_keys.h"
#include "run/step_rate.h"
#include "run/touch_control2.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kVitaminFactor = 1.1f;
constexpr int kStartMenuTouches = 5;  // the start menu stays up for the first touches of a run

// The shortest text that reads back as the same value ("0", "412.5").
std::string numberText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

FrameFlow TouchSteps::update(TouchControl2& tc) {
  const Input& in = tc.input();
  if (in.touchCount() == 0) return FrameFlow::Continue;
  if (widgets::isOpen(tc.playPanel) || widgets::isOpen(tc.StartPointPanel) || widgets::isOpen(tc.ShopCanvas))
    return FrameFlow::Continue;
  // A touch meant for a button is not a step.
  if (isPointerOverUi(tc.world())) return FrameFlow::EndFrame;
  tc.tocyoo = 0;
  for (const Touch& t : in.touches()) {
    const Vec3 at(t.position.x, t.position.y, 0.0f);
    if (t.phase == TouchPhase::Moved) {
      tc.lastTouchPosition = t.position;
      tc.direction = at - tc.startPos;
    } else if (t.phase == TouchPhase::Ended) {
      tc.lastTouchPosition = t.position;
      tc.canTouch = true;
      tc.directionChosen = true;
    } else if (t.phase == TouchPhase::Began) {
      if (touchBegan(tc, t) == FrameFlow::EndFrame) return FrameFlow::EndFrame;
    }
  }
  return FrameFlow::Continue;
}

FrameFlow TouchSteps::touchBegan(TouchControl2& tc, const Touch& touch) {
  const float half = static_cast<float>(tc.input().screenWidth() / 2);
  widgets::setText(tc.LogText, "Timer + " + numberText(tc.lastTouchPosition.x));
  placeMarker(tc, touch, half);
  ++tc.totalTouchCount;
  if (!tc.isBattleStart()) widgets::show(tc.StartMenu, tc.totalTouchCount <= kStartMenuTouches);
  if (tc.totalTouchCount == 1) {
    firstTouch(tc);
    return FrameFlow::EndFrame;
  }

  if (tc.StepSound) {
    if (tc.IsTired) {
      if (!tc.audioPlaying()) tc.playOneShot(tc.tiredSound, 2.0f);
    } else if (!tc.isBattleDie) {
      tc.playOneShot(tc.impact, 0.7f);
    } else if (!tc.audioPlaying()) {
      tc.playOneShot(tc.HurtSound, 0.7f);
    }
  }
  // The interval is judged in double precision, like the keyboard's.
  double a = static_cast<double>(tc.touchTimer);
  if (a < static_cast<double>(kMinStepInterval)) {
    a = kSlowStepInterval;
    widgets::setText(tc.LogText, "DOUBLE " + numberText(tc.touchTimer));
  }
  float rate = static_cast<float>(1.0 / a);
  if (tc.Vitamin) rate *= kVitaminFactor;
  widgets::setText(tc.uiText, "");
  if (tc.totalTouchCount % 5 == 0) tc.incrementAchievement(GameServiceIds::achievement_muscular_fingers);

  // With no previous step (or at the first step of a walk) the previous one counts as made on
  // the other half, so the step always counts.
  const float x = touch.position.x;
  Vec2& last = tc.lastTouchPosition;
  if (last.x == 0.0f || tc.totalTouchCount == 2) last.x = x < half ? x + half : x - half;
  if (x < half && last.x > half)
    step(tc, StepSide::Left, rate);
  else if (x > half && last.x < half)
    step(tc, StepSide::Right, rate);
  else if (x > half && last.x > half)
    slip(tc, StepSide::Right, rate);
  else if (x < half && last.x < half)
    slip(tc, StepSide::Left, rate);
  else
    tc.touchTimer = 0.0f;  // on the middle line: neither foot
  tc.lastTouchPosition = touch.position;
  return FrameFlow::Continue;
}

// The first touch of a walk starts it: labels, sounds and the held vitamin, but no speed.
void TouchSteps::firstTouch(TouchControl2& tc) {
  const Profile p = tc.profile();
  tc.StepSound = p.userInt(suffix::soundStepSetting) == 1;
  widgets::show(tc.pausePanel, true);
  widgets::show(tc.StartMenu, false);
  if (!tc.isBattleStart()) {
    widgets::show(tc.stepText, true);
    widgets::show(tc.SpeedBar, true);
    widgets::show(tc.SupersonicBar, true);
  }
  widgets::show(tc.HowToPanel, false);
  tc.lastTouchPosition.x = 0.0f;
  // The vitamin is taken at the start of the walk and strengthens the steps for the whole run.
  if (tc.Vitamin) {
    p.setUserInt(suffix::vitamin, 0);
    tc.consumables.spawnAboveBear(tc, tc.VitaminEffect);
  }
  tc.reportAchievement(GameServiceIds::achievement_1st_bear_step);
}

void TouchSteps::step(TouchControl2& tc, StepSide side, float rate) {
  tc.gait.footStep(tc, side, rate, {.walk = 0.7f, .run = 0.8f});
  tc.touchTimer = 0.0f;
}

// The same half twice. There is no stumble, no guard and no no-fall window: only a held tape
// saves the bear.
void TouchSteps::slip(TouchControl2& tc, StepSide side, float rate) {
  tc.speedContainer -= rate;
  tc.playOneShot(tc.CrackSound, 0.6f);
  tc.feedback.spark(tc, side);
  if (tc.AntiSlip)
    tc.consumables.useTape(tc);
  else
    ++tc.slipTime;
  tc.touchTimer = 0.0f;
}

void TouchSteps::placeMarker(TouchControl2& tc, const Touch& touch, float half) {
  const bool left = touch.position.x < half;
  if (!left && touch.position.x <= half) return;
  widgets::show(left ? tc.FingerRightIcon : tc.FingerLeftIcon, false);
  const Ref<GameObject>& shown = left ? tc.FingerLeftIcon : tc.FingerRightIcon;
  widgets::show(shown, true);
  widgets::placeOnScreen(shown, touch.position);
}

}  // namespace tb

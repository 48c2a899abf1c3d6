// A slip in the race knocks the bear down instead of ending the run: it falls with the blow of a
// single run's fall, lies on the die panel without its buttons, and gets up by tapping: the
// taps' speed fills the revive bar, and past 15 the bear runs on.
#include <algorithm>

#include "battle/screens/battle_screens.h"
#include "battle/screens/screen_parts.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb::battle_screens {

namespace {

constexpr int kImpactFrame = 8;
constexpr int kLieDownFrame = 20;
constexpr int kGetUpFrame = 25;  // from here tapping lifts the bear
constexpr float kGetUp = 15.0f;
constexpr float kDownSpeedDrain = 20.0f;  // stored speed lost per second while down
constexpr float kGetUpPerSpeed = 0.3f;
constexpr float kBackDownAfter = 0.2f;  // seconds without progress before it lies down again
constexpr float kReviveBarHeight = 17.52f;

void showDust(RunController& tc, bool visible) {
  for (const Ref<ParticleSystem>* dust : {&tc.runLeftParticle, &tc.runRightParticle})
    if (ParticleSystem* p = dust->get()) widgets::show(&p->gameObject(), visible);
}

void goDown(RunController& tc) {
  tc.BattleDieTime = 0.0f;
  tc.setBool("Die", true);
  tc.playOneShot(tc.die, 1.0f);
  placeFullScreen(tc.BattleUIDiePanel);
  widgets::show(tc.BattleUIDiePanel, true);
  enableText(partOf(tc.BattleUIDiePanel, "TextWinLose"), false);
  for (const char* part : {"BtnGiveUp", "ShareButton", "ReadyAgain", "Image"})
    widgets::show(partOf(tc.BattleUIDiePanel, part), false);
  showRunLabels(tc, false);
  widgets::show(tc.StartMenu, false);
  showDust(tc, false);
  tc.isBattleDie = true;
}

void getUp(RunController& tc) {
  tc.totalTouchCount = 0;
  widgets::show(tc.BattleUIDiePanel, false);
  widgets::show(partOf(tc.BattleUIDiePanel, "ShareButton"), true);  // for the results
  widgets::show(tc.StartMenu, false);
  tc.slipTime = 0;
  tc.isBattleDie = false;
  if (tc.anim) tc.anim->speed = 1.0f;
  tc.exeDie = 0;
  tc.setBool("Die", false);
  tc.resetTrigger("getup");
  tc.setBool("diepose", false);
  widgets::show(tc.ShadowTransform, true);
  showDust(tc, true);
  widgets::show(tc.ReviveBar, false);
}

// Tapping while down: the stored speed, draining fast, lifts the bear bit by bit. The speed is
// not let below 0 here (the frame's speed bands would only clear it later), so lying still
// never builds a debt that tapping must first pay off.
void struggle(RunController& tc) {
  const float dt = tc.time().deltaTime;
  tc.speedContainer = std::max(0.0f, tc.speedContainer - kDownSpeedDrain * dt);
  tc.BattleDieTime += kGetUpPerSpeed * tc.speedContainer * dt;
  if (tc.BattleDieTime > 0.0f) {
    tc.setBool("diepose", false);
    tc.setTrigger("getup");
    tc.countBackDiePos = 0.0f;
  } else {
    tc.countBackDiePos += dt;
    if (tc.countBackDiePos > kBackDownAfter) {
      tc.setBool("diepose", true);
      tc.resetTrigger("getup");
    }
  }
}

}  // namespace

void knockDown(RunController& tc) {
  if (!tc.isBattleDie) goDown(tc);
  ++tc.exeDie;
  if (tc.exeDie == kImpactFrame) tc.fall.fallImpact(tc);
  if (tc.exeDie == kLieDownFrame) {
    widgets::show(tc.ShadowTransform, false);
    widgets::show(tc.ReviveBar, true);
    tc.setBool("diepose", true);
    tc.setBool("Die", false);
  }
  if (tc.exeDie >= kGetUpFrame && tc.BattleDieTime <= kGetUp) struggle(tc);
  if (GameObject* fill = partOf(tc.ReviveBar, "image"))
    widgets::setSize(fill->ref(),
                     {lerp(0.0f, tc.ReviveBarWidth, clamp01(tc.BattleDieTime / kGetUp)), kReviveBarHeight});
  if (tc.BattleDieTime > kGetUp) getUp(tc);
}

}  // namespace tb::battle_screens

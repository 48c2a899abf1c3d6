/*
 * Runs the battle's energy as two states, stepped once per frame: rest while istired is false,
 * tiredFrame while it is true. Energy falling to 0 switches to tired, and timeTired running out
 * switches back. The results are pushed into TouchControl and its animator, and the fill image is
 * updated last, so it shows the energy after that frame's changes.
 */
#include "battle/hud/bear_energy.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

void BearEnergy::reflect(Reflector<BearEnergy>& r) {
  r.field("totalEnergy", &BearEnergy::totalEnergy)
      .field("timeTired", &BearEnergy::timeTired)
      .field("multiplySpeed", &BearEnergy::multiplySpeed)
      .field("istired", &BearEnergy::istired)
      .field("layerW", &BearEnergy::layerW)
      .field("showNotifOnce", &BearEnergy::showNotifOnce)
      .op("reset", &BearEnergy::reset);
}

void BearEnergy::reset() {
  istired = false;
  totalEnergy = kFull;
  timeTired = kTiredSeconds;
}

void BearEnergy::update() {
  TouchControl* tc = plyr.live();
  if (!tc) return;
  const float dt = time().deltaTime;
  // Set before the battle-start test, so the permission follows the energy outside a battle too.
  // Exactly 30 still allows the boost.
  tc->canSupersonic = totalEnergy >= kBoostThreshold;
  if (tc->isBattleRestart) {
    totalEnergy = kFull;
    showNotifOnce = false;
  }
  if (!tc->isBattleStart()) return;
  // True only on the first started frame of a battle; a restart clears the flag so that the next
  // start fills the meter and shows the notice again.
  if (!showNotifOnce) {
    totalEnergy = kFull;
    showNotifOnce = true;
    showNotice();
  }
  if (totalEnergy <= 0.0f) istired = true;
  if (!istired) {
    rest(*tc, dt);
  } else {
    tiredFrame(*tc, dt);
  }
  showBar();
}

// Running on energy: spend it by speed, win it back by easing off.
void BearEnergy::rest(TouchControl& tc, float dt) {
  if (layerW > 0.0f) layerW -= 2.0f * dt;
  if (Animator* a = tc.anim.live()) a->setLayerWeight(1, layerW);
  const float speed = tc.speedContainer;
  // Recovery runs alongside spending, so the net change depends on speed. At speed 20 about 13.0 a
  // second comes in and 5 goes out, a gain of 8; at speed 50 about 12.3 comes in and 20 goes out,
  // a loss of 7.7.
  if (totalEnergy < kFull && !tc.isBattleDie) totalEnergy += dt * 23.75f * (1.0f / (speed + 1.0f) + 0.5f);
  if (speed <= 0.0f) return;
  if (tc.Supersonic) {
    totalEnergy -= 5.0f * dt;
    multiplySpeed = 0.6f;
  } else if (!tc.isBattleDie) {
    multiplySpeed = 1.0f;
    const float k = speed > 40.0f ? 0.4f : (speed > 30.0f ? 0.35f : 0.25f);
    totalEnergy -= dt * speed * k * multiplySpeed;
  }
}

void BearEnergy::tiredFrame(TouchControl& tc, float dt) {
  timeTired -= dt;
  Animator* a = tc.anim.live();
  if (timeTired > 0.0f) {
    if (totalEnergy < kFull) totalEnergy += dt;
    setEmpty(true);
    if (layerW <= 1.0f) layerW += 2.0f * dt;
    if (a) {
      a->setLayerWeight(1, layerW);
      a->speed = 0.8f;
    }
    tc.SupersonicDuration = 0.0f;
    // Capped on every tired frame, so speed gained elsewhere in between cannot outlast the next
    // update.
    tc.speedContainer = std::clamp(tc.speedContainer, 0.0f, kTiredSpeed);
    tc.IsTired = true;
    return;
  }
  istired = false;
  totalEnergy = kAfterTired;
  // Refilled here so that the next exhaustion gets its full three seconds.
  timeTired = kTiredSeconds;
  showNotice();
  if (a) a->speed = 1.0f;
  tc.IsTired = false;
  setEmpty(false);
}

void BearEnergy::showNotice() {
  if (!notifBear) return;
  widgets::show(notifBear, true);
  startRoutine(hideNotice());
}

Routine BearEnergy::hideNotice() {
  co_await waitSeconds(kNoticeSeconds);
  widgets::show(notifBear, false);
}

// This is the animator on the meter's own object, not the runner's.
void BearEnergy::setEmpty(bool empty) {
  if (auto* a = getComponent<Animator>()) a->setBool("Empty", empty);
}

void BearEnergy::showBar() {
  if (GameObject* fill = gameObject().find("Fill"))
    if (auto* image = fill->getComponent<Image>()) image->setFillAmount(clamp01(totalEnergy / kFull));
}

}  // namespace tb

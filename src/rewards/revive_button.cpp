/*
 * Counts down a revive offer while the bear is down and trades a rewarded video for getting up
 * again. A press loads the video and starts videoWhenLoaded(), which shows it once ready; the
 * reward callback calls revive(), and closing the video hides the offer. buttonPress and then
 * videoOnScreen_ hold the countdown in update() meanwhile. The state of the fall itself lives in
 * TouchControl, which revive() resets.
 */
#include "rewards/revive_button.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

void reviveButton::reflect(Reflector<reviveButton>& r) {
  r.field("duration", &reviveButton::duration)
      .field("initDur", &reviveButton::initDur)
      .field("lastdieDist", &reviveButton::lastdieDist)
      .field("waitCloseShow", &reviveButton::waitCloseShow)
      .field("buttonPress", &reviveButton::buttonPress)
      .property("pendingAd", [](const reviveButton& b) { return b.pendingAd(); });
  r.op("UserChoseToWatchAd", &reviveButton::UserChoseToWatchAd).op("hideDetail", &reviveButton::hideDetail);
}

void reviveButton::awake() {
  if (GameObject* o = gameObject().find("ImageFill")) FillImage = Ref<Image>(o->getComponent<Image>());
  if (GameObject* o = gameObject().find("ImageBlock")) {
    block = o->ref();
    o->setActive(false);
  }
  if (GameObject* o = gameObject().find("Button")) {
    button = Ref<Button>(o->getComponent<Button>());
    if (button) button->onClick.addListener([this] { UserChoseToWatchAd(); });
  }
  if (GameObject* o = gameObject().find("CloseButton")) {
    closeButton = Ref<Button>(o->getComponent<Button>());
    if (closeButton) closeButton->onClick.addListener([this] { hideDetail(); });
    // Hidden at first; update() shows it after one second, so the offer cannot be dismissed at
    // once.
    o->setActive(false);
  }
  if (GameObject* bear = world().findWithTag("Player", true))
    plyr = Ref<TouchControl>(bear->getComponent<TouchControl>());
  // Keeps the full length, as duration itself shrinks and the fill needs the ratio of the two.
  initDur = duration;
}

void reviveButton::update() {
  TouchControl* c = plyr.get();
  if (c && c->isBattleStart()) {
    hideOffer();
    return;
  }
  waitCloseShow += time().deltaTime;
  if (waitCloseShow >= 1.0f) {
    if (closeButton) closeButton->gameObject().setActive(true);
    waitCloseShow = 0.0f;
  }
  // Only the countdown is held here; the close button's delay above goes on during the wait for a
  // video.
  if (buttonPress || videoOnScreen_ || !c) return;
  if (c->slipTime > 0) {
    lastdieDist = c->distance;
    duration -= time().deltaTime;
    // With 2 s in all and 0.5 s left the fill is 0.25. A zero length gives an empty fill instead
    // of a division by zero.
    if (Image* fill = FillImage.get()) fill->setFillAmount(initDur > 0.0f ? duration / initDur : 0.0f);
    // Without a fill image the remaining seconds decide when the offer ends.
    const float shown = FillImage ? FillImage->fillAmount() : duration;
    if (shown <= 0.0f) {
      duration = 0.0f;
      hideOffer();
      world().destroy(gameObject());
    }
  }
}

void reviveButton::hideDetail() {
  // If the panel is shown again, the offer runs out on the first frame that counts.
  duration = 0.0f;
  hideOffer();
}

void reviveButton::hideOffer() { gameObject().setActive(false); }

void reviveButton::setLabel(const char* text, bool interactable) {
  if (!button) return;
  widgets::setText(button->gameObject().find("Text"), text);
  button->interactable = interactable;
}

void reviveButton::UserChoseToWatchAd() {
  RewardedEvents events;
  events.onEarnedReward = [this] { revive(); };
  events.onClosed = [this] {
    videoOnScreen_ = false;
    rewardedAd_.load(world(), {});
    hideOffer();
  };
  rewardedAd_.load(world(), std::move(events));
  // A repeated call replaces the video but leaves the one routine waiting, which polls the new
  // video.
  if (waitingForVideo_) return;
  waitingForVideo_ = true;
  buttonPress = true;
  setLabel("wait ad", false);
  startRoutine(videoWhenLoaded());
}

// A video that cannot load gives the offer back, and its time runs on.
Routine reviveButton::videoWhenLoaded() {
  co_await waitUntil([this] { return rewardedAd_.isLoaded() || rewardedAd_.failed(); });
  waitingForVideo_ = false;
  // Released before the video is shown: if show() fails the countdown resumes, and if it succeeds
  // videoOnScreen_ takes over before the next update.
  buttonPress = false;
  if (!rewardedAd_.failed() && rewardedAd_.show()) {
    videoOnScreen_ = true;
    log("Videoshowad");
  }
  setLabel("OK", true);
}

void reviveButton::revive() {
  TouchControl* c = plyr.get();
  if (c) {
    // Zero means the bear is no longer down, which also stops the countdown in update().
    c->slipTime = 0;
    widgets::show(c->BackScorePanel, false);
    c->exeDie = 0;
    for (const Ref<GameObject>* shown : {&c->SpeedBar, &c->SpeedText, &c->stepText}) widgets::show(*shown, true);
    if (c->snowParticle) widgets::show(&c->snowParticle->gameObject(), true);
    if (c->anim) c->anim->setBool("Die", false);
    if (c->audioSource && c->playBtn) c->audioSource->playOneShot(c->playBtn, 1.0f);
    c->GoshakeCameras();
    c->lastReviveAt = c->distance;
    c->reviveCount += 1.0f;
    c->PreventDie();
    // The fall ended with the pause screen over the run: take it away so the run goes on.
    c->UnPaused();
  }
  // The offer goes away even when there was no TouchControl to revive.
  hideOffer();
}

}  // namespace tb

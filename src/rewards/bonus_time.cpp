/*
 * Runs the chest's countdown and keeps it in the current user's profile. awake() finds the button,
 * chest image and blink objects around TimeText, then loads the stored time and claim flag.
 * update() lowers the time each frame and once per interval calls showState(), which redraws the
 * button and saves the state. ClaimBonus() tests the stored flag, not the field, so a chest can be
 * claimed only after showState() has stored it as open.
 */
#include "rewards/bonus_time.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/countdown_text.h"
#include "run/widgets.h"

namespace tb {

void BonusTime::reflect(Reflector<BonusTime>& r) {
  r.field("chestOpen", &BonusTime::chestOpen)
      .field("chestClose", &BonusTime::chestClose)
      .field("time", &BonusTime::time)
      .field("playerName", &BonusTime::playerName)
      .field("claim", &BonusTime::claim)
      .field("frequency", &BonusTime::frequency)
      .field("frequencyCountdown", &BonusTime::frequencyCountdown)
      .field("randomNumber", &BonusTime::randomNumber)
      .field("finalRandomNumber", &BonusTime::finalRandomNumber)
      .field("getCoin", &BonusTime::getCoin)
      .field("welcomBonus", &BonusTime::welcomBonus)
      .property("pendingAd", [](const BonusTime& b) { return b.pendingAd(); });
  r.op("ClaimBonus", &BonusTime::ClaimBonus)
      .op("UserChoseToWatchAd", &BonusTime::UserChoseToWatchAd)
      .op("closePanel", &BonusTime::closePanel)
      .op("ScheduleCustom", &BonusTime::ScheduleCustom)
      .op("ScheduleCustom2", &BonusTime::ScheduleCustom2)
      .op("CancelAll", &BonusTime::CancelAll)
      .op("RandomNumber", &BonusTime::RandomNumber)
      .op("RandomNumberWithWeight", &BonusTime::RandomNumberWithWeight);
}

void BonusTime::awake() {
  // The hierarchy matters here: the label's parent is the button, and the chest and blinks are
  // searched for under the button's parent. A label moved elsewhere leaves these refs empty.
  if (GameObject* text = TimeText.get()) claimButton = text->parent() ? text->parent()->ref() : Ref<GameObject>();
  if (GameObject* button = claimButton.get(); button && button->parent()) {
    GameObject& holder = *button->parent();
    if (GameObject* chest = holder.find("chest")) chestImage = Ref<Image>(chest->getComponent<Image>());
    if (GameObject* b = holder.find("blink2")) Blink = b->ref();
    if (GameObject* b = holder.find("blink3")) Blink2 = b->ref();
  }
  if (Blink)
    if (Animator* a = Blink->getComponent<Animator>()) a->speed = 3.0f;
  if (Blink2)
    if (Animator* a = Blink2->getComponent<Animator>()) a->speed = 2.0f;
  const Profile p = Profile::current(world());
  playerName = p.userName();
  time = p.getFloat(keys::bonusTime);
  claim = p.getInt(keys::bonusClaim);
  // Shown at once: the once-a-second refresh alone left the button blank for the first second.
  showState();
}

void BonusTime::update() {
  time -= Component::time().deltaTime;
  frequencyCountdown += Component::time().deltaTime;
  // The time falls every frame, while text, sprite and store wait for the interval; leaving the
  // scene between two refreshes forgets the countdown since the last one.
  if (frequencyCountdown < frequency) return;
  frequencyCountdown = 0.0f;
  showState();
}

void BonusTime::showState() {
  const Profile p = Profile::current(world());
  Animator* buttonAnimator = claimButton ? claimButton->getComponent<Animator>() : nullptr;
  // A time of 0.4 still counts as closed; a second later it is -0.6, is put back to 0 and the flag
  // is stored as 1. The claim field stays as it was, and the zero time keeps the chest open on
  // later refreshes.
  const bool open = claim != 0 || time <= 0.0f;
  if (open) {
    time = 0.0f;
    widgets::setText(TimeText, "Claim");
    p.setFloat(keys::bonusTime, 0.0f);
    p.setInt(keys::bonusClaim, 1);
  } else {
    widgets::setText(TimeText, minutesSeconds(time));
    p.setFloat(keys::bonusTime, time);
  }
  if (Image* chest = chestImage.get()) chest->sprite = open ? chestOpen : chestClose;
  if (buttonAnimator && buttonAnimator->hasParameter("fast")) buttonAnimator->setBool("fast", open);
}

}  // namespace tb

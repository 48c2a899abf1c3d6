/*
 * Shows the current user's coin count and animates changes to it. awake() writes the first number
 * without any effect; update() then polls the profile and hands the number to show(), which
 * compares it with shown_, plays the effects and stores it. shown_ is thus the last number
 * displayed, and the difference has to be taken before it is overwritten.
 */
#include "profile/get_player_coin.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"

namespace tb {

void getPlayerCoin::reflect(Reflector<getPlayerCoin>& r) { r.field("frequency", &getPlayerCoin::frequency); }

void getPlayerCoin::awake() {
  const int coins = Profile::current(world()).userInt(suffix::coinAmount);
  widgets::setText(&gameObject(), std::to_string(coins));
  // Setting shown_ here keeps the first poll from treating the loaded amount as a gain.
  shown_ = coins;
  if (GameObject* fly = gameObject().find("FlyCoin")) fly->setActive(false);
}

// The difference shows for a moment, then flies off.
Routine getPlayerCoin::hideFlyLater(Ref<GameObject> fly) {
  co_await waitSeconds(kFlyShown);
  if (GameObject* f = fly.get()) f->setActive(false);
}

void getPlayerCoin::update() {
  countdown_ -= time().deltaTime;
  if (countdown_ > 0.0f) return;
  countdown_ = frequency;
  const Profile p = Profile::current(world());
  if (p.userName().empty()) return;
  show(p.userInt(suffix::coinAmount));
}

void getPlayerCoin::show(int coins) {
  if (shown_ && *shown_ == coins) return;
  const Profile p = Profile::current(world());
  if (shown_) {
    if (Animator* a = anim.get()) a->setTrigger("blink");
    if (GameObject* fly = gameObject().find("FlyCoin")) {
      widgets::setText(fly, "+" + std::to_string(coins - *shown_));
      if (auto* flyAnim = fly->getComponent<Animator>()) flyAnim->setTrigger("blink");
      fly->setActive(true);
      // A hide still pending from the previous change would switch this one off early: with
      // changes at 0 s and 1 s, the text would vanish at 1.5 s instead of 2.5 s.
      stopAllRoutines();
      startRoutine(hideFlyLater(fly->ref()));
    }
    if (AudioSource* a = audio.get(); a && coinSound && p.userInt(suffix::soundCoinSetting) == 1)
      a->playOneShot(coinSound, 0.6f);
  }
  shown_ = coins;
  // The counter's own text, not the flying one below it.
  if (auto* label = gameObject().getComponent<Text>()) label->text = std::to_string(coins);
}

}  // namespace tb

/*
 * Decides when the scene opens whether a daily bonus is due, shows the card and pays it once.
 * awake() loads the streak from the profile, hides the card, wires its buttons and, outside a
 * battle, calls offer(), which shows the card again if offeredDay() names a day. Both buttons then
 * store the next day index and the claim date and end in pay(). The offered_ flag ties these steps
 * together: offer() sets it and the first button pressed clears it.
 */
#include "rewards/daily_bonus.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/coin_payout.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr double kDay = 24.0 * 3600.0;

// The text goes to the profile as the last claim date, and offer() hands it to WallClock::parse
// when the scene next opens, so the format has to stay one that the parser reads.
std::string dateText(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

Ref<GameObject> child(GameObject& panel, const char* name) {
  GameObject* c = panel.find(name);
  return c ? c->ref() : Ref<GameObject>();
}

}  // namespace

void dailyBonus::reflect(Reflector<dailyBonus>& r) {
  r.field("reserveTomorrow", &dailyBonus::reserveTomorrow)
      .field("dayBonus", &dailyBonus::dayBonus)
      .field("NumBonus", &dailyBonus::NumBonus)
      .field("lastDayBonus", &dailyBonus::lastDayBonus)
      .field("claimed", &dailyBonus::claimed)
      .field("Playername", &dailyBonus::Playername);
  r.op("reserveItem", &dailyBonus::reserveItem).op("closePanel", &dailyBonus::closePanel);
}

// Whole days decide: 86399 s floors to 0 and offers nothing, 86400 s gives 1 and offers dayIndex,
// 172800 s gives 2 and offers index 0. An index of 7 or more also starts over at 0, which keeps
// the result inside kAmounts; a negative one offers nothing.
std::optional<int> dailyBonus::offeredDay(double secondsSinceClaim, int dayIndex) {
  if (secondsSinceClaim < 0.0 || dayIndex < 0) return std::nullopt;
  const double days = std::floor(secondsSinceClaim / kDay);
  if (days < 1.0) return std::nullopt;
  if (days >= 2.0 || dayIndex >= static_cast<int>(kAmounts.size())) return 0;  // the streak was broken
  return dayIndex;
}

void dailyBonus::awake() {
  const Profile p = Profile::current(world());
  Playername = p.userName();
  dayBonus = p.userInt(suffix::dailyBonus);
  lastDayBonus = p.userString(suffix::lastDailyBonus);
  claimed = p.userString(suffix::claimedBonus);
  // The card starts hidden, so each path that makes no offer, the battle return below included,
  // leaves it out of sight; offer() alone shows it.
  gameObject().setActive(false);
  DetailPrice = child(gameObject(), "CoinShop");
  DetailName = child(gameObject(), "UiTitle");
  Reserve = child(gameObject(), "ButtonReserve");
  Close = child(gameObject(), "ButtonClose");
  DetailImage = child(gameObject(), "CoinIcon");
  if (!plyr)
    if (GameObject* bear = world().findWithTag("Player", true))
      plyr = Ref<TouchControl>(bear->getComponent<TouchControl>());
  bind(Reserve, &dailyBonus::reserveItem);
  bind(Close, &dailyBonus::closePanel);
  // The bonus belongs to the single run: a battle or the training race opens the same scene,
  // and the card would cover its lobby. The offer waits, untouched, for the next single run.
  if (p.getInt(keys::exeBattle) != 0) return;
  offer();
}

void dailyBonus::bind(const Ref<GameObject>& button, void (dailyBonus::*operation)()) {
  if (GameObject* b = button.get())
    if (Button* control = b->getComponent<Button>()) {
      // Clearing first leaves the button with this one listener, so a press runs a single
      // operation.
      control->onClick.removeAllListeners();
      control->onClick.addListener([this, operation] { (this->*operation)(); });
    }
}

void dailyBonus::offer() {
  // With no readable date, elapsed comes to exactly one day, so offeredDay() returns the stored
  // index rather than restarting the streak.
  const double now = world().clock().nowLocalSeconds();
  // No claim yet counts as one this time yesterday; so does a date the game cannot read.
  double last = now - kDay;
  LocalDateTime parsed;
  if (!lastDayBonus.empty() && WallClock::parse(lastDayBonus, parsed)) last = WallClock::fromDateTime(parsed);
  if (claimed.empty()) claimed = "none";
  const double elapsed = now - last;
  log("travelTime: " + std::to_string(static_cast<long long>(std::floor(elapsed / kDay))));
  const std::optional<int> day = offeredDay(elapsed, dayBonus);
  if (!day) return;
  log("YEAH BONUS");
  // From here dayBonus is the day on offer, 0 to 6, perhaps reset from the stored one. Index 2
  // pays 750 and is titled "Day 3"; index 6 is the last day, so its button promises nothing for
  // tomorrow.
  dayBonus = *day;
  NumBonus = kAmounts[static_cast<std::size_t>(dayBonus)];
  widgets::setText(DetailName, "Daily Bonus, Day " + std::to_string(dayBonus + 1));
  widgets::setText(
      Reserve, dayBonus == 6 ? std::string("CLAIM BONUS") : "RESERVE BONUS FOR TOMORROW +" + std::to_string(NumBonus));
  widgets::setText(DetailPrice, "+" + std::to_string(NumBonus));
  offered_ = true;
  gameObject().setActive(true);
}

// Hiding the card writes nothing to the profile, so the stored index and date still stand for the
// next offer.
void dailyBonus::lateUpdate() {
  const TouchControl* control = plyr.get();
  if (control && control->phase() != RunPhase::StartPoint) gameObject().setActive(false);
}

void dailyBonus::pay() {
  gameObject().setActive(false);
  // The run's controller holds its own coin count and label; both take the new total from
  // payCoins(), or they would go on showing the count from before the bonus.
  const int coins = payCoins(world(), NumBonus);
  if (TouchControl* control = plyr.get()) {
    control->coinAmount = coins;
    widgets::setText(control->cointext, std::to_string(coins));
  }
  if (TouchControl* control = plyr.get(); control && control->audioSource && EffectSound)
    control->audioSource->playOneShot(EffectSound);
}

void dailyBonus::reserveItem() {
  if (!offered_) return;
  offered_ = false;
  const Profile p = Profile::current(world());
  // The index wraps from 6 to 0 after the seventh day. Index and date are set before pay(),
  // because payCoins() commits the store and the streak should be in it by then.
  p.setUserInt(suffix::dailyBonus, dayBonus == 6 ? 0 : dayBonus + 1);
  reserveTomorrow = true;
  const std::string now = dateText(world().clock().now());
  p.setUserString(suffix::lastDailyBonus, now);
  p.setUserString(suffix::claimedBonus, now);
  pay();
}

void dailyBonus::closePanel() {
  if (!offered_) return;
  offered_ = false;
  const Profile p = Profile::current(world());
  // Closing pays the same amount as reserving but stores index 0. The date is stored too, so the
  // next offer is again a full day away.
  p.setUserInt(suffix::dailyBonus, 0);
  p.setUserString(suffix::lastDailyBonus, dateText(world().clock().now()));
  pay();
}

}  // namespace tb

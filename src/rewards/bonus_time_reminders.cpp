// The two reminders a chest claim leaves behind, for when the player has been away a while.
#include <climits>

#include "platform/core/world.h"
#include "platform/services/notification_service.h"
#include "profile/profile.h"
#include "rewards/bonus_time.h"

namespace tb {

namespace {

constexpr long long kHour = 3600;

LocalNotification reminder(World& world, int fromHour, int toHourInclusive, const char* message) {
  LocalNotification n;
  // The id is drawn at random and not kept, so a single reminder cannot be cancelled later by its
  // id.
  n.id = world.random().range(0, INT_MAX);
  // The + 1 makes the last hour possible, as the range leaves out its upper end: 1 and 23 give
  // 3600 to 82800 seconds.
  n.delaySeconds = world.random().range(fromHour, toHourInclusive + 1) * kHour;
  n.title = "Hey.." + Profile::current(world).userName();
  n.text = message;
  n.sound = n.vibrate = n.lights = true;
  n.ticker = "Ticker";
  n.smallIcon = "heart";
  n.smallIconColor = "#FF0000";
  n.largeIcon = "app_icon";
  return n;
}

}  // namespace

void BonusTime::ScheduleCustom() {
  if (NotificationService* n = world().service<NotificationService>())
    n->schedule(reminder(world(), 1, 23, "Your bear is missing you"));
}

// This window opens 7 hours after the last hour of ScheduleCustom(), so two reminders scheduled
// together cannot arrive in the wrong order.
void BonusTime::ScheduleCustom2() {
  if (NotificationService* n = world().service<NotificationService>())
    n->schedule(reminder(world(), 30, 47, "Your bear want to see you"));
}

void BonusTime::CancelAll() {
  if (NotificationService* n = world().service<NotificationService>()) n->cancelAll();
}

}  // namespace tb

/*
 * Keeps notifications in a list so that they can be queried by a piece of their title or text.
 * Scheduling adds or replaces entries by id, and both queries share one matching test over that
 * list.
 */
#include "platform/services/recording_notification_service.h"

#include <algorithm>

namespace tb {

void RecordingNotificationService::schedule(const LocalNotification& notification) {
  // As on the device: a second notification with the same id replaces the first.
  const auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                                 [&](const LocalNotification& n) { return n.id == notification.id; });
  if (same != scheduled_.end())
    *same = notification;
  else
    scheduled_.push_back(notification);
}

namespace {

// The match is case-sensitive, and an empty `text` matches every notification.
bool mentions(const LocalNotification& n, std::string_view text) {
  return n.title.find(text) != std::string::npos || n.text.find(text) != std::string::npos;
}

}  // namespace

int RecordingNotificationService::countContaining(std::string_view text) const {
  return static_cast<int>(std::count_if(scheduled_.begin(), scheduled_.end(),
                                        [&](const LocalNotification& n) { return mentions(n, text); }));
}

long long RecordingNotificationService::lastDelayContaining(std::string_view text) const {
  // Searching from the back finds the match nearest the end of the list; rend() means no match and
  // becomes -1.
  const auto last = std::find_if(scheduled_.rbegin(), scheduled_.rend(),
                                 [&](const LocalNotification& n) { return mentions(n, text); });
  return last == scheduled_.rend() ? -1 : last->delaySeconds;
}

}  // namespace tb

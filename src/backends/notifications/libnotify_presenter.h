#pragma once
// Reminders shown through the desktop's notification service (freedesktop notifications over
// the D-Bus session bus), by libnotify. The calls block until the service answers, so it is
// used from the notification worker, never from the game's main thread.
#include "backends/notifications/notification_presenter.h"

namespace tb {

class LibnotifyPresenter : public NotificationPresenter {
 public:
  bool present(const LocalNotification& notification, std::string& reason) override;
};

}  // namespace tb

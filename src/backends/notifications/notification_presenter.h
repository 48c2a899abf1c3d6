#pragma once
// What puts a reminder on the desktop's screen.
#include <string>

#include "platform/services/notification_service.h"

namespace tb {

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // True once the desktop took the notification; false with `reason` when nothing answered.
  virtual bool present(const LocalNotification& notification, std::string& reason) = 0;
};

}  // namespace tb

#pragma once
// Local notifications scheduled on the device, delivered even when the game is closed.
#include <string>

namespace tb {

struct LocalNotification {
  int id = 0;  // scheduling an id again replaces the earlier notification
  long long delaySeconds = 0;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string smallIconColor;  // "#RRGGBB", empty for the system's
  std::string ticker;
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void schedule(const LocalNotification& notification) = 0;
  virtual void cancelAll() = 0;
};

}  // namespace tb

#pragma once
// Local notifications kept in a list instead of scheduled on a device.
#include <string_view>
#include <vector>

#include "platform/services/notification_service.h"

namespace tb {

class RecordingNotificationService : public NotificationService {
 public:
  void schedule(const LocalNotification& notification) override;
  void cancelAll() override { scheduled_.clear(); }

  // Scheduled notifications whose title or text contains `text`; cancelled ones are gone.
  int countContaining(std::string_view text) const;
  // The delay in seconds of the last scheduled one whose title or text contains `text`; -1 when none.
  long long lastDelayContaining(std::string_view text) const;
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }

 private:
  std::vector<LocalNotification> scheduled_;
};

}  // namespace tb

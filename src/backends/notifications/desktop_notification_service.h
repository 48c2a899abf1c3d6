#pragma once
// Local notifications on the desktop: scheduled reminders are written to a reminder book in the
// data folder and shown through the desktop's notification service when they fall due while
// the game runs; those that fell due while it was closed are shown at the next start. A
// reminder leaves the book once the desktop has taken it, so it is shown once. When no
// notification service answers, one line is logged and the reminders wait for the next start.
//
// The book and the presenter live on a worker thread of their own, since the desktop's answer
// may take a while; the game's calls only queue work for it.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "backends/notifications/notification_presenter.h"
#include "backends/notifications/reminder_book.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/notification_service.h"

namespace tb {

class DesktopNotificationService : public NotificationService {
 public:
  struct Options {
    std::filesystem::path bookFile;
    std::unique_ptr<NotificationPresenter> presenter;  // default: libnotify
    std::function<double()> now;                       // seconds since the epoch; default: the system clock
    double longestSleep = 30.0;                        // seconds between looks at the book when nothing is due
  };

  // `queue` carries the worker's log lines to the main thread.
  DesktopNotificationService(MainThreadQueue& queue, Options options);
  ~DesktopNotificationService() override;
  DesktopNotificationService(const DesktopNotificationService&) = delete;
  DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

  void schedule(const LocalNotification& notification) override;
  void cancelAll() override;

  // Waits until the worker has handled every call made so far and shown what is due now.
  void settle();

 private:
  using Job = std::function<void(ReminderBook&)>;
  void post(Job job);
  void run();
  void showDue(ReminderBook& book);
  void logOnMain(std::string line);

  MainThreadQueue& queue_;
  Options options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::promise<void>> settling_;
  bool stopping_ = false;
  bool unanswered_ = false;  // worker only: the desktop did not answer, stop asking until next start
  std::thread worker_;
};

}  // namespace tb

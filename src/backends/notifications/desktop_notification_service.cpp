/*
 * Turns calls from the game into jobs and runs them on one worker thread against a ReminderBook
 * that only run() holds. schedule() and cancelAll() go through post(), which appends under mutex_
 * and wakes the worker; the worker swaps the queue out, applies it unlocked and then presents what
 * is due. mutex_ guards jobs_, settling_ and stopping_, while unanswered_ is touched by the worker
 * alone.
 */
#include "backends/notifications/desktop_notification_service.h"

#include <algorithm>
#include <chrono>

#include "backends/notifications/libnotify_presenter.h"
#include "platform/core/log.h"

namespace tb {

namespace {

double systemNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(MainThreadQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {
  if (!options_.presenter) options_.presenter = std::make_unique<LibnotifyPresenter>();
  if (!options_.now) options_.now = systemNow;
  // Started last, because run() reads options_ at once and needs the default presenter and clock
  // in place.
  worker_ = std::thread([this] { run(); });
}

DesktopNotificationService::~DesktopNotificationService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopNotificationService::schedule(const LocalNotification& notification) {
  // The due time is fixed at the call, not when the worker gets to the job. A negative delay
  // counts as zero: at 1000 a delay of -5 gives 1000, due at once.
  const double dueAt = options_.now() + static_cast<double>(std::max(0LL, notification.delaySeconds));
  post([notification, dueAt](ReminderBook& book) { book.put({notification, dueAt}); });
}

void DesktopNotificationService::cancelAll() {
  post([](ReminderBook& book) { book.clear(); });
}

void DesktopNotificationService::settle() {
  std::future<void> settled;
  {
    std::lock_guard lock(mutex_);
    // Queued under the same lock as the jobs, so the round that takes this promise also takes
    // every job posted before it.
    settled = settling_.emplace_back().get_future();
  }
  wake_.notify_all();
  settled.wait();
}

void DesktopNotificationService::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void DesktopNotificationService::logOnMain(std::string line) {
  queue_.post([line = std::move(line)] { log(line); });
}

// The book is opened, used and closed on this thread only.
void DesktopNotificationService::run() {
  ReminderBook book = ReminderBook::open(options_.bookFile);
  showDue(book);  // what fell due while the game was closed
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty() && settling_.empty()) {
      if (stopping_) break;  // calls made before the end are all in the book
      double sleep = options_.longestSleep;
      // With longestSleep 30 and a reminder due in 12 seconds the wait is 12; an overdue one gives
      // a negative number, raised to 0 below. Once unanswered_ is set the next due time is
      // ignored, or overdue reminders would keep the loop spinning without a pause.
      if (auto next = book.nextDue(); next && !unanswered_) sleep = std::min(sleep, *next - options_.now());
      wake_.wait_for(lock, std::chrono::duration<double>(std::max(sleep, 0.0)),
                     [this] { return stopping_ || !jobs_.empty() || !settling_.empty(); });
    }
    std::deque<Job> jobs;
    jobs.swap(jobs_);
    std::vector<std::promise<void>> settling;
    settling.swap(settling_);
    // Released while jobs run and the presenter blocks, so callers can go on queueing.
    lock.unlock();
    // Queued changes reach the book before what is due is shown, so a cancel-all wins over a
    // reminder that fell due meanwhile.
    for (Job& job : jobs) job(book);
    showDue(book);
    for (auto& promise : settling) promise.set_value();
    lock.lock();
  }
}

void DesktopNotificationService::showDue(ReminderBook& book) {
  if (unanswered_) return;
  for (const Reminder& r : book.due(options_.now())) {
    std::string reason;
    if (!options_.presenter->present(r.notification, reason)) {
      unanswered_ = true;
      logOnMain("notifications: no desktop notification service answered (" + reason +
                "); reminders wait for the next start");
      return;
    }
    book.remove(r.notification.id);
  }
}

}  // namespace tb

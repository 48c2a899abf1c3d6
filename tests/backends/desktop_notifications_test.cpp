/*
 * Runs the reminder service on a fake clock, with a fake desktop in place of the real one and a
 * real book file on disk. Scheduling writes to the book, and a due reminder goes to the presenter,
 * whose result decides whether it is finished or kept. Restarts are played by destroying the
 * service and building another over the same file. The tests call settle before they look at what
 * was shown, so that the service has caught up with the clock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "backends/notifications/desktop_notification_service.h"
#include "backends/notifications/reminder_book.h"
#include "platform/core/log.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop: keeps what it was shown, or answers nothing at all.
struct FakeDesktop {
  // Guards the two fields below during present and count, so the presenter may be called from a
  // thread other than the test's.
  std::mutex mutex;
  std::vector<LocalNotification> shown;
  bool answering = true;

  int count() {
    std::lock_guard lock(mutex);
    return static_cast<int>(shown.size());
  }
};

// The service owns its presenter and destroys it on a restart, so the record is kept in the
// fixture's FakeDesktop, which outlives them both. A refused notification is not recorded.
class FakePresenter : public NotificationPresenter {
 public:
  explicit FakePresenter(FakeDesktop& desktop) : desktop_(desktop) {}
  bool present(const LocalNotification& n, std::string& reason) override {
    std::lock_guard lock(desktop_.mutex);
    if (!desktop_.answering) {
      reason = "nobody there";
      return false;
    }
    desktop_.shown.push_back(n);
    return true;
  }

 private:
  FakeDesktop& desktop_;
};

struct DesktopNotificationsTest : ::testing::Test {
  // The process id and the test name keep runs in parallel from sharing one book.
  fs::path dir = fs::temp_directory_path() / ("tb_reminders_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  FakeDesktop desktop;
  // Atomic because the service reads it through its own callback while the test moves it on.
  std::atomic<double> clock{1'000'000.0};
  MainThreadQueue queue;

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // A game start: the service opens the book in the data folder.
  std::unique_ptr<DesktopNotificationService> start() {
    DesktopNotificationService::Options o;
    o.bookFile = dir / "reminders.sqlite";
    o.presenter = std::make_unique<FakePresenter>(desktop);
    // Reads the fixture's clock at the time of the call, so a later advance reaches a service that
    // is already running.
    o.now = [this] { return clock.load(); };
    return std::make_unique<DesktopNotificationService>(queue, std::move(o));
  }
  static LocalNotification reminder(int id, long long delay, std::string text = "Your bear is missing you") {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "Hey..Tester";
    n.text = std::move(text);
    return n;
  }
  // Load and store are two separate steps, which is enough while only the test thread changes the
  // clock.
  void advance(double seconds) { clock = clock.load() + seconds; }
};

TEST_F(DesktopNotificationsTest, DueWhileRunningIsShownOnceAtItsTime) {
  auto service = start();
  service->schedule(reminder(7, 3600));
  service->settle();
  // The reminder is due at 1,003,600. At 1,003,599 nothing may appear; one more second reaches the
  // due time exactly, and that already counts as due.
  advance(3599);
  service->settle();
  EXPECT_EQ(desktop.count(), 0) << "one second early";
  advance(1);
  service->settle();
  ASSERT_EQ(desktop.count(), 1);
  EXPECT_EQ(desktop.shown[0].title, "Hey..Tester");
  EXPECT_EQ(desktop.shown[0].text, "Your bear is missing you");
  advance(3600);
  service->settle();
  EXPECT_EQ(desktop.count(), 1);
}

TEST_F(DesktopNotificationsTest, DueWhileClosedIsShownAtTheNextStartAndNotAgain) {
  // The temporary service is destroyed at the end of this statement, before the clock moves.
  start()->schedule(reminder(1, 3600));  // the game closes at once: the call still reaches the book
  advance(2 * 3600);
  start()->settle();
  EXPECT_EQ(desktop.count(), 1);
  start()->settle();
  EXPECT_EQ(desktop.count(), 1);
}

TEST_F(DesktopNotificationsTest, CancelAllAndReplacingByIdHoldAcrossRestarts) {
  {
    auto service = start();
    service->schedule(reminder(1, 60, "first"));
    service->schedule(reminder(1, 120, "first again"));  // same id: replaces
    service->schedule(reminder(2, 90, "second"));
  }
  auto book = ReminderBook::open(dir / "reminders.sqlite");
  const auto kept = book.all();
  ASSERT_EQ(kept.size(), 2u);
  // The list is ordered by due time and not by id: id 2 is due after 90 seconds, while the
  // replaced id 1 now waits 120.
  EXPECT_EQ(kept[0].notification.text, "second");
  EXPECT_EQ(kept[1].notification.text, "first again");
  EXPECT_DOUBLE_EQ(kept[1].dueAt, clock.load() + 120);

  start()->cancelAll();
  // Well past both due times, so silence can only come from the cancelling.
  advance(1000);
  start()->settle();
  EXPECT_EQ(desktop.count(), 0);
}

TEST_F(DesktopNotificationsTest, NoServiceAnsweringLogsOneLineAndKeepsTheRemindersForTheNextStart) {
  LogBook logs;
  desktop.answering = false;
  {
    auto service = start();
    service->schedule(reminder(1, 10));
    service->schedule(reminder(2, 20));
    advance(30);
    service->settle();
    // A second round with both reminders still overdue must not add a second log line.
    advance(30);
    service->settle();
  }
  // Runs what the service posted for the main thread before the log lines are counted.
  queue.drain();
  EXPECT_EQ(logs.countContaining("no desktop notification service answered"), 1);
  desktop.answering = true;
  start()->settle();
  EXPECT_EQ(desktop.count(), 2);
}

TEST_F(DesktopNotificationsTest, AnUnusableBookIsMovedAsideAndAFreshOneStarts) {
  {
    // The inner block closes this stream, so the text is on disk before the book is opened.
    std::ofstream garbage(dir / "reminders.sqlite");
    garbage << "this is not a database, but it holds something the player may want back";
  }
  LogBook logs;
  auto book = ReminderBook::open(dir / "reminders.sqlite");
  EXPECT_TRUE(book.isPersistent());
  EXPECT_EQ(logs.countContaining("moved aside"), 1);
  EXPECT_TRUE(book.put({reminder(3, 0), 5.0}));
  // The limit is inclusive: a reminder due at 5.0 is returned when asked at 5.0.
  EXPECT_EQ(book.due(5.0).size(), 1u);
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
}

}  // namespace
}  // namespace tb

/*
 * Checks what is left on disk when a process is killed, a store is destroyed or a flush fails.
 * Each test writes through one PreferencesStore and reads back through another opened on the same
 * file, so values come from disk and not from memory. The kill test writes in a forked child,
 * which reports over a pipe and then waits for the parent's signal.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/prefs/preferences_store.h"
#include "prefs/prefs_test_support.h"

namespace tb::test {
namespace {

// Runs `work` in a child process and kills the child with SIGKILL as soon as `work` calls its
// argument, so nothing after that point (no destructor, no exit handler) runs in it.
using Work = std::function<void(const std::function<void()>& killMeNow)>;
void runInChildThenKill(const Work& work) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    work([&] {
      const char done = 1;
      // The byte tells the parent that the work is done. The endless pause then keeps the store
      // alive, so its destructor cannot flush before the kill.
      if (write(ready[1], &done, 1) != 1) _exit(3);
      for (;;) pause();
    });
    // Reached only if the work returned without calling its argument; the parent then sees a
    // normal exit and fails the test.
    _exit(4);
  }
  // With the parent's copy of the write end closed, a child that dies early ends the pipe, so poll
  // returns at once instead of waiting out its two minutes.
  close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  ASSERT_EQ(poll(&wait, 1, 120'000), 1) << "the child never finished its work";
  char done = 0;
  EXPECT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
}

TEST(PreferencesDurability, FlushedValuesSurviveAKilledProcessAndUnflushedOnesAreLostCleanly) {
  ScratchDir dir;
  const auto file = dir / "prefs.db";
  runInChildThenKill([&](const auto& killMeNow) {
    auto s = PreferencesStore::open(file);
    s.setInt("_coinAmount", 1250);
    s.setString("username", "Bear4821");
    s.flush();
    s.setInt("_coinAmount", 9999);  // never flushed
    s.setFloat("_BonusTime", 12.5f);
    killMeNow();
  });
  LogBook logs;
  auto s = PreferencesStore::open(file);
  EXPECT_EQ(s.getInt("_coinAmount"), 1250);
  EXPECT_EQ(s.getString("username"), "Bear4821");
  EXPECT_FALSE(s.hasKey("_BonusTime"));
  EXPECT_TRUE(s.isPersistent());
  EXPECT_TRUE(dir.filesContaining(".corrupt-").empty()) << "the killed store must still be a valid file";
  EXPECT_EQ(logs.countContaining("preferences"), 0);
}

TEST(PreferencesDurability, DestroyingTheStoreFlushesPendingWrites) {
  ScratchDir dir;
  {
    auto s = PreferencesStore::open(dir / "prefs.db");
    s.setInt("tutor", 1);
    s.setFloat("_BonusTime", 300.0f);
  }
  auto s = PreferencesStore::open(dir / "prefs.db");
  EXPECT_EQ(s.getInt("tutor"), 1);
  EXPECT_EQ(s.getFloat("_BonusTime"), 300.0f);
}

// A flush that cannot commit (another process holds the write lock) must not drop the changes.
TEST(PreferencesDurability, AFailedFlushKeepsItsChangesForTheNextOne) {
  ScratchDir dir;
  const auto file = dir / "prefs.db";
  auto s = PreferencesStore::open(file);
  s.setInt("_coinAmount", 50);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes SQLite's write lock at once, before anything is written, so the store's commit is
  // refused.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogBook logs;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(logs.countContaining("flush"), 1);
  }
  EXPECT_TRUE(s.hasPendingChanges());
  EXPECT_EQ(s.getInt("_coinAmount"), 50);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.hasPendingChanges());
  // Replaces the store with one read from the file. The old one has nothing pending, so the 50 can
  // only come from the successful flush.
  s = PreferencesStore::open(file);
  EXPECT_EQ(s.getInt("_coinAmount"), 50);
}

}  // namespace
}  // namespace tb::test

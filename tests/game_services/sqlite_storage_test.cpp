// The SQLite store below the routes: the counts filled in when an older database is opened, and
// the single writer under concurrency (storage_test.cpp holds what every store must do).
#include "server/services/sqlite_storage.h"

#include <sqlite3.h>

#include <thread>

#include "game_services/services_fixture.h"
#include "server/services/sqlite_writer.h"

namespace tb::test {
namespace {

using services::SqliteStorage;

constexpr const char* kBoard = "leaderboard_farthest_runner";

TEST(SqliteStorage, ADatabaseFromBeforeTheCountsGetsThemOnOpening) {
  TempDir dir;
  const auto path = (dir.path() / "old.db").string();
  {
    SqliteStorage store(path, {1, false});
    auto players = addPlayers(store, 5);
    for (std::size_t i = 0; i < players.size(); ++i)
      store.submitScore(kBoard, players[i].key, static_cast<std::int64_t>(i % 2) * 2000, 0);
  }
  // Back to the first schema: as a server of that version left it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "DROP INDEX scores_verified_rank;"
                         "DROP TRIGGER scores_counted; DROP TRIGGER scores_uncounted; DROP TRIGGER scores_recounted;"
                         "DROP TABLE score_counts; DROP TABLE score_blocks; ALTER TABLE scores DROP COLUMN verified;"
                         "DROP TABLE score_runs;"
                         "PRAGMA user_version = 1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  SqliteStorage store(path, {1, false});
  const auto page = store.loadScores(kBoard, 1, 2, 3);
  ASSERT_EQ(page.entries.size(), 3u);
  EXPECT_EQ(page.entries[0].rank, 3) << "two players have 2000, three have 0";
  EXPECT_EQ(page.entries[2].rank, 3);
}

TEST(SqliteWriter, ConcurrentWritesAllLandAndAFailingJobUndoesOnlyItself) {
  TempDir dir;
  auto db = std::make_unique<services::SqliteConnection>((dir.path() / "w.db").string());
  db->exec("PRAGMA journal_mode = WAL; CREATE TABLE t(writer INTEGER, n INTEGER, UNIQUE(writer, n))");
  services::SqliteWriter writer(std::move(db));
  constexpr int kThreads = 8, kEach = 100;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kThreads; ++w) {
    threads.emplace_back([&, w] {
      for (int n = 0; n < kEach; ++n) {
        try {
          writer.run([&](services::SqliteConnection& c) {
            c.prepare("INSERT INTO t VALUES(?1, ?2)")->bind(1, w).bind(2, n).run();
            if (n % 10 == 9) c.prepare("INSERT INTO t VALUES(?1, ?2)")->bind(1, w).bind(2, n).run();  // duplicate
            return n % 10 != 5;  // declines: its row goes too
          });
        } catch (const services::SqliteError&) {
          ++failures;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, kThreads * kEach / 10);
  int rows = -1;
  writer.run([&](services::SqliteConnection& c) {
    auto count = c.prepare("SELECT COUNT(*) FROM t");
    rows = count->step() ? static_cast<int>(count->columnInt(0)) : -1;
    return true;
  });
  EXPECT_EQ(rows, kThreads * kEach * 8 / 10) << "every kept write, and nothing of the undone ones";
}

}  // namespace
}  // namespace tb::test

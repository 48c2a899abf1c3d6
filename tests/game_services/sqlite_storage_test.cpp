// The SQLite store below the routes: ranks from the kept counts against a plain sort, the
// counts filled in when an older database is opened, and the single writer under concurrency.
#include "server/services/sqlite_storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include "game_services/services_fixture.h"
#include "server/services/sqlite_writer.h"

namespace tb::test {
namespace {

using services::SqliteStorage;

constexpr const char* kBoard = "leaderboard_farthest_runner";

struct Player {
  std::int64_t key;
  std::string id;
};

std::vector<Player> addPlayers(SqliteStorage& store, int count) {
  std::vector<Player> players;
  for (int i = 0; i < count; ++i) {
    const std::string id = "p" + std::to_string(1000 + i);
    auto record = store.createPlayer(id, "Bear" + std::to_string(i), "hash", 0);
    players.push_back({record->key, id});
  }
  return players;
}

// The leaderboard as a plain sort: value descending, then who got there first; the rank is one
// more than the players strictly better.
struct Expected {
  std::vector<std::pair<std::string, std::int64_t>> order;  // id, rank
  std::map<std::string, std::int64_t> rankOf;
};

Expected expected(const std::map<std::string, std::pair<std::int64_t, std::int64_t>>& best) {  // id -> value, time
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> rows;
  for (const auto& [id, vt] : best) rows.emplace_back(-vt.first, vt.second, id);
  std::sort(rows.begin(), rows.end());
  Expected out;
  for (const auto& [negValue, time, id] : rows) {
    std::int64_t better = 0;
    for (const auto& [otherNeg, t, o] : rows) better += otherNeg < negValue;
    out.order.emplace_back(id, better + 1);
    out.rankOf[id] = better + 1;
  }
  return out;
}

TEST(SqliteStorage, RanksFromTheKeptCountsMatchAPlainSortThroughImprovementsAndTies) {
  TempDir dir;
  SqliteStorage store((dir.path() / "s.db").string(), {2, false});
  auto players = addPlayers(store, 60);
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> best;
  std::mt19937 rng(7);
  // Values around block edges (1023 | 1024), far apart and tied.
  const std::vector<std::int64_t> values = {0, 1, 1023, 1024, 1025, 2047, 2048, 5000, 5000, 70000, 1'000'000};
  std::int64_t clock = 1;
  for (int round = 0; round < 400; ++round) {
    const Player& p = players[rng() % players.size()];
    const std::int64_t value = values[rng() % values.size()] + static_cast<std::int64_t>(rng() % 3);
    const auto result = store.submitScore(kBoard, p.key, value, clock);
    auto it = best.find(p.id);
    const bool improves = it == best.end() || value > it->second.first;
    EXPECT_EQ(result.improved, improves);
    if (improves) best[p.id] = {value, clock};
    EXPECT_EQ(result.best, best[p.id].first);
    ++clock;
  }
  const Expected want = expected(best);
  for (const std::int64_t limit : {1, 7, 25}) {
    for (std::int64_t offset = 0; offset <= static_cast<std::int64_t>(want.order.size()); offset += limit) {
      const auto page = store.loadScores(kBoard, players[0].key, offset, limit);
      EXPECT_EQ(page.total, static_cast<std::int64_t>(best.size()));
      for (std::size_t i = 0; i < page.entries.size(); ++i) {
        const auto& [id, rank] = want.order[static_cast<std::size_t>(offset) + i];
        EXPECT_EQ(page.entries[i].publicId, id) << "offset " << offset << " row " << i;
        EXPECT_EQ(page.entries[i].rank, rank) << "offset " << offset << " row " << i;
      }
      EXPECT_EQ(page.entries.size(), std::min<std::size_t>(static_cast<std::size_t>(limit),
                                                           want.order.size() - static_cast<std::size_t>(offset)));
    }
  }
  for (const Player& p : players) {
    const auto page = store.loadScores(kBoard, p.key, 0, 1);
    ASSERT_EQ(page.own.has_value(), best.count(p.id) == 1);
    if (page.own) {
      EXPECT_EQ(page.own->rank, want.rankOf.at(p.id)) << p.id;
    }
  }
}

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
                         "DROP TRIGGER scores_counted; DROP TRIGGER scores_uncounted; DROP TRIGGER scores_recounted;"
                         "DROP TABLE score_counts; DROP TABLE score_blocks; PRAGMA user_version = 1;",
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

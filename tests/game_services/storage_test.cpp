// What every store must do, on SQLite and on PostgreSQL alike: ranks from the kept counts
// against a plain sort, and calls racing from many threads (as from many servers) for the same
// player adding up exactly. On PostgreSQL also the schema's guard and two servers migrating
// one fresh database at once.
#include <algorithm>
#include <atomic>
#include <map>
#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "engines/test_engines.h"
#include "game_services/services_fixture.h"
#include "platform/core/log.h"
#include "server/services/postgres_schema.h"

namespace tb::test {
namespace {

constexpr const char* kBoard = "leaderboard_farthest_runner";

class Storage : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    place_ = std::make_unique<TestStore>(GetParam(), dir_);
    if (place_->location.empty()) GTEST_SKIP() << "PostgreSQL cannot run here: " << place_->skipReason;
    store_ = place_->open();
  }
  // Runs `work(thread)` on `threads` threads at once.
  static void race(int threads, const std::function<void(int)>& work) {
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) running.emplace_back(work, t);
    for (auto& t : running) t.join();
  }

  TempDir dir_;
  std::unique_ptr<TestStore> place_;
  std::shared_ptr<services::ServicesStorage> store_;
};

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

TEST_P(Storage, RanksFromTheKeptCountsMatchAPlainSortThroughImprovementsAndTies) {
  services::ServicesStorage& store = *store_;
  auto players = addPlayers(store, 60);
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> best;
  std::mt19937 rng(7);
  // Values around block edges (1023 | 1024), far apart and tied.
  const std::vector<std::int64_t> values = {0, 1, 1023, 1024, 1025, 2047, 2048, 5000, 5000, 70000, 1'000'000};
  std::int64_t clock = 1;
  for (int round = 0; round < 400; ++round) {
    const StoredPlayer& p = players[rng() % players.size()];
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
  for (const StoredPlayer& p : players) {
    const auto page = store.loadScores(kBoard, p.key, 0, 1);
    ASSERT_EQ(page.own.has_value(), best.count(p.id) == 1);
    if (page.own) {
      EXPECT_EQ(page.own->rank, want.rankOf.at(p.id)) << p.id;
    }
  }
}

TEST_P(Storage, RacingCallsForOnePlayerAddUpExactly) {
  services::ServicesStorage& store = *store_;
  const auto players = addPlayers(store, 9);
  const std::int64_t me = players[0].key;
  constexpr int kThreads = 8, kEach = 25;
  auto write = [](const std::string& data) {
    return [data](services::SaveSlot& slot) {
      slot.stored.data = data.empty() ? std::to_string(std::stoi(slot.stored.data) + 1) : data;
      slot.stored.version = ++slot.lastVersion;
      return true;
    };
  };
  store.changeSave(me, "shared", 16, write("0"));
  std::atomic<int> duplicates{0};
  race(kThreads, [&](int t) {
    for (int i = 0; i < kEach; ++i) {
      // Every report twice: the retry must count once.
      for (int attempt = 0; attempt < 2; ++attempt) {
        bool duplicate = false;
        store.applyAchievement(
            me, "req-" + std::to_string(t) + "-" + std::to_string(i), "achievement_supersonic_boom",
            [](services::AchievementRecord& r) { ++r.steps; }, 1, duplicate);
        duplicates += duplicate;
      }
      // One saved game written by every thread: no write may be lost.
      store.changeSave(me, "shared", 16, write(""));
      // Saved games of their own, far past the limit.
      store.changeSave(me, "own-" + std::to_string(t) + "-" + std::to_string(i), 16, write("x"));
      // Scores rising across a block edge, for the thread's own player and all at once.
      const auto& p = players[static_cast<std::size_t>(t) + 1];
      store.submitScore(kBoard, p.key, 1000 + i * 3 + t % 2, i);
    }
  });
  EXPECT_EQ(duplicates, kThreads * kEach);
  const auto achievements = store.loadAchievements(me);
  ASSERT_EQ(achievements.size(), 1u);
  EXPECT_EQ(achievements[0].steps, kThreads * kEach);
  const auto shared = store.loadSave(me, "shared");
  EXPECT_EQ(shared.stored.data, std::to_string(kThreads * kEach));
  EXPECT_EQ(shared.stored.version, kThreads * kEach + 1);
  int own = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i)
      own += store.loadSave(me, "own-" + std::to_string(t) + "-" + std::to_string(i)).exists;
  EXPECT_EQ(own, 15) << "sixteen saved games in all, the shared one among them";
  const auto page = store.loadScores(kBoard, players[1].key, 0, 100);
  EXPECT_EQ(page.total, kThreads);
  ASSERT_EQ(page.entries.size(), static_cast<std::size_t>(kThreads));
  const std::int64_t top = 1000 + (kEach - 1) * 3 + 1;
  for (const auto& e : page.entries) EXPECT_EQ(e.rank, e.value == top ? 1 : kThreads / 2 + 1) << e.publicId;
}

INSTANTIATE_TEST_SUITE_P(Storage, Storage, everyStorage(), storageName);

class Postgres : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = sharedPostgresUrl(why_);
    if (server_.empty()) GTEST_SKIP() << "PostgreSQL cannot run here: " << why_;
    database_ = std::make_unique<TestDatabase>(server_);
  }
  std::string why_;
  std::string server_;
  std::unique_ptr<TestDatabase> database_;
  std::atomic<std::int64_t> clock_{0};
};

TEST_F(Postgres, ServersStartingTogetherMigrateOnceAndANewerSchemaIsRefused) {
  std::vector<std::unique_ptr<services::ServicesServer>> servers;
  for (int i = 0; i < 4; ++i)
    servers.push_back(std::make_unique<services::ServicesServer>(testConfig(database_->url(), clock_)));
  std::atomic<int> started{0};
  std::vector<std::thread> starting;
  for (auto& s : servers) starting.emplace_back([&] { started += s->start(); });
  for (auto& t : starting) t.join();
  EXPECT_EQ(started, 4);
  for (auto& s : servers) s->stop();
  {
    pqxx::connection db(database_->url());
    pqxx::work tx(db);
    EXPECT_EQ(tx.exec1("SELECT COUNT(*) FROM schema_migrations")[0].as<int>(), services::postgresSchemaVersion())
        << "each migration ran once";
    tx.exec("INSERT INTO schema_migrations VALUES(999, 0)");
    tx.commit();
  }
  LogBook book;
  services::ServicesServer future(testConfig(database_->url(), clock_));
  EXPECT_FALSE(future.start());
  EXPECT_EQ(book.countContaining("newer than this server"), 1);
}

TEST_F(Postgres, AnUnreachableDatabaseFailsToStartWithALogLineWithoutThePassword) {
  LogBook book;
  services::ServicesServer server(
      testConfig(std::string("postgresql://bear:hunny-pot-secret@127.0.0.1:1/none?connect_timeout=2"), clock_));
  EXPECT_FALSE(server.start());
  EXPECT_GT(book.countContaining("services:"), 0);
  EXPECT_EQ(book.countContaining("hunny-pot-secret"), 0);
}

}  // namespace
}  // namespace tb::test

// Several services servers behind one balancer: two tottlebear-server processes on one
// PostgreSQL database answer any request of a client that alternates between them, and with
// Redis a client's rate limit is one budget across servers (and each server's own while Redis
// is down).
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engines/child_process.h"
#include "engines/private_redis.h"
#include "engines/test_engines.h"
#include "game_services/services_fixture.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;

// A tottlebear-server process serving only the game services, stopped with the test.
class ServerProcess {
 public:
  ServerProcess(const std::string& database, const TempDir& dir, const std::string& name) {
    port_ = freeLoopbackPort();
    SpawnOptions options;
    options.logFile = (dir.path() / (name + ".log")).string();
    options.deathSignal = SIGKILL;
    pid_ = spawn({TB_SERVER_BINARY, "--no-rooms", "--services-port", std::to_string(port_), "--database", database},
                 options);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline && httpCall(port_, "GET", "/v1/health").status != 200)
      std::this_thread::sleep_for(50ms);
  }
  ~ServerProcess() { stopChild(pid_, SIGTERM); }
  bool up() const { return port_ != 0 && httpCall(port_, "GET", "/v1/health").status == 200; }
  int port() const { return port_; }

 private:
  int port_ = 0;
  pid_t pid_ = -1;
};

TEST(SeveralServers, TwoProcessesOnOneDatabaseAnswerAClientAlternatingBetweenThem) {
  std::string why;
  const std::string server = sharedPostgresUrl(why);
  if (server.empty()) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
  TempDir dir;
  TestDatabase database(server);
  ServerProcess a(database.url(), dir, "a"), b(database.url(), dir, "b");
  ASSERT_TRUE(a.up());
  ASSERT_TRUE(b.up());

  HttpReply joined =
      httpCall(a.port(), "POST", "/v1/accounts", {{"displayName", "Shuttle"}, {"password", "there and back"}});
  ASSERT_EQ(joined.status, 201);
  EXPECT_EQ(
      httpCall(b.port(), "POST", "/v1/accounts", {{"displayName", "SHUTTLE"}, {"password", "another one"}}).code(),
      "name_taken")
      << "names are unique across servers";
  HttpReply signedIn =
      httpCall(b.port(), "POST", "/v1/sessions", {{"displayName", "shuttle"}, {"password", "there and back"}});
  ASSERT_EQ(signedIn.status, 200);
  const std::string token = joined.body["accessToken"];
  EXPECT_EQ(httpCall(b.port(), "GET", "/v1/me", nullptr, token).body["displayName"], "Shuttle")
      << "a token of one server works on the other";

  // Saves: written on one, read and raced on the other.
  ASSERT_EQ(httpCall(a.port(), "PUT", "/v1/saves/tottleSave", {{"baseVersion", 0}, {"data", "b25l"}}, token).status,
            200);
  HttpReply opened = httpCall(b.port(), "GET", "/v1/saves/tottleSave", nullptr, token);
  EXPECT_EQ(opened.body["data"], "b25l");
  EXPECT_EQ(httpCall(b.port(), "PUT", "/v1/saves/tottleSave", {{"baseVersion", 0}, {"data", "dHdv"}}, token).code(),
            "conflict");
  EXPECT_TRUE(httpCall(a.port(), "GET", "/v1/saves/tottleSave", nullptr, token).body.contains("conflict"));

  // Scores and achievements.
  const std::string board = "/v1/leaderboards/leaderboard_farthest_runner/scores";
  EXPECT_TRUE(httpCall(a.port(), "POST", board, {{"score", 420}}, token).body["improved"]);
  EXPECT_FALSE(httpCall(b.port(), "POST", board, {{"score", 400}}, token).body["improved"]);
  EXPECT_EQ(httpCall(b.port(), "GET", board, nullptr, token).body["player"]["rank"], 1);
  const std::string boom = "/v1/achievements/achievement_supersonic_boom/increment";
  EXPECT_EQ(httpCall(a.port(), "POST", boom, {{"steps", 2}, {"requestId", "first-report"}}, token).body["currentSteps"],
            2);
  HttpReply retried = httpCall(b.port(), "POST", boom, {{"steps", 2}, {"requestId", "first-report"}}, token);
  EXPECT_TRUE(retried.body["duplicate"]) << "a retry sent to the other server counts once";
  EXPECT_EQ(retried.body["currentSteps"], 2);

  // A refresh token works once, whichever server sees it again.
  const std::string refresh = signedIn.body["refreshToken"];
  EXPECT_EQ(httpCall(a.port(), "POST", "/v1/sessions/refresh", {{"refreshToken", refresh}}).status, 200);
  EXPECT_EQ(httpCall(b.port(), "POST", "/v1/sessions/refresh", {{"refreshToken", refresh}}).code(), "invalid_token");
  // Signing out on one ends the session on both at once.
  EXPECT_EQ(httpCall(b.port(), "DELETE", "/v1/sessions/current", nullptr, token).status, 204);
  EXPECT_EQ(httpCall(a.port(), "GET", "/v1/me", nullptr, token).code(), "invalid_token");
}

TEST(SeveralServers, WithRedisAClientHasOneBudgetAcrossServersAndEachItsOwnWhileRedisIsDown) {
  std::string why;
  auto redis = PrivateRedis::start(why);
  if (!redis) GTEST_SKIP() << "Redis cannot run here: " << why;
  TempDir dir;
  std::atomic<std::int64_t> clock{1'700'000'000'000};  // stands still: nothing refills
  auto configure = [&](const char* file) {
    auto config = testConfig(dir.path() / file, clock);
    config.redisAddress = redis->address();
    config.limits.requestsPerSecond = 1;
    config.limits.requestBurst = 6;
    return config;
  };
  services::ServicesServer a(configure("a.db")), b(configure("b.db"));
  ASSERT_TRUE(a.start());
  ASSERT_TRUE(b.start());
  // Alternating: six answers in all, then both refuse.
  auto answered = [&](int requests) {
    int ok = 0;
    for (int i = 0; i < requests; ++i) ok += httpCall((i % 2 ? b : a).port(), "GET", "/v1/health").status == 200;
    return ok;
  };
  EXPECT_EQ(answered(10), 6);
  HttpReply refused = httpCall(b.port(), "GET", "/v1/health");
  EXPECT_EQ(refused.code(), "rate_limited");

  LogBook book;
  redis->stop();
  EXPECT_EQ(answered(20), 12) << "without Redis each server limits on its own: six each";
  EXPECT_GT(book.countContaining("rate limits kept in this process only"), 0);

  ASSERT_TRUE(redis->restart(why)) << why;
  // Each server's connection pauses a moment before it reconnects; until then its own budget,
  // spent, refuses. The first answer from each shows it draws on the shared budget again.
  auto firstAnswer = [&](const services::ServicesServer& s) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (httpCall(s.port(), "GET", "/v1/health").status == 200) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  };
  ASSERT_TRUE(firstAnswer(a));
  ASSERT_TRUE(firstAnswer(b));
  EXPECT_EQ(answered(10), 4) << "shared again once Redis is back: six answers in all";
}

}  // namespace
}  // namespace tb::test

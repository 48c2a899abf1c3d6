/*
 * Checks rules that hold across endpoints, such as error shape, size and rate limits and what is
 * logged, and then how a server starts and stops. The Requests tests run on each storage kind
 * through the fixture's server and restart it when they need other settings. The ServicesServer
 * tests run once and build their own servers on files in a temporary folder, because there the
 * result of start itself is being tested.
 */
#include <sqlite3.h>

#include "game_services/services_fixture.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

class Requests : public ServicesOnEveryStorage {};

TEST_P(Requests, HealthAndLatestVersionNeedNoSignIn) {
  HttpReply health = call("GET", "/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body["status"], "ok");
  // The version comes from the configuration, so a server with the new values has to be started.
  restart([](services::ServicesConfig& c) {
    c.latestAppVersion = "1.4.2";
    c.latestVersionCode = 42;
  });
  HttpReply version = call("GET", "/v1/app/version");
  EXPECT_EQ(version.body["latestVersion"], "1.4.2");
  EXPECT_EQ(version.body["versionCode"], 42);
}

TEST_P(Requests, MalformedBodiesGetClearJsonErrors) {
  // Some of these endpoints belong to a player. A valid token makes sure that the body is what
  // gets refused.
  const std::string token = registerPlayer("Parser")["accessToken"];
  struct Case {
    std::string method, path, body;
    const char* code;
  };
  // Text that does not parse, an array and an empty body are invalid_json. An object with a
  // missing or mistyped field is invalid_request.
  const Case cases[] = {
      {"POST", "/v1/accounts", "{\"displayName\": \"x\",", "invalid_json"},
      {"POST", "/v1/accounts", "[1, 2]", "invalid_json"},
      {"POST", "/v1/accounts", "", "invalid_json"},
      {"POST", "/v1/accounts", R"({"displayName": 5, "password": "long enough"})", "invalid_request"},
      {"POST", "/v1/sessions/refresh", "{}", "invalid_request"},
      {"PUT", "/v1/saves/tottleSave", "not json at all", "invalid_json"},
      {"POST", "/v1/leaderboards/leaderboard_farthest_runner/scores", R"({"score": null})", "invalid_request"},
  };
  for (const auto& c : cases) {
    // raw sends the text as it is, whereas call could only send well-formed JSON.
    HttpReply r = raw(c.method, c.path, c.body, token);
    EXPECT_EQ(r.status, 400) << c.path << " " << c.body;
    EXPECT_EQ(r.code(), c.code) << c.path << " " << c.body;
    EXPECT_TRUE(r.body["error"]["message"].is_string());
  }
}

TEST_P(Requests, OversizedBodiesAndUnknownEndpointsAreRefusedInTheSameShape) {
  // One byte over the limit, and no valid JSON either: the size must decide the answer.
  HttpReply big = raw("POST", "/v1/accounts", std::string(config_.limits.maxBodyBytes + 1, ' '));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.code(), "payload_too_large");
  HttpReply unknown = call("GET", "/v1/nothing-here");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.code(), "not_found");
}

TEST_P(Requests, RateLimitsPerClientAnswer429) {
  restart([](services::ServicesConfig& c) {
    c.limits.requestsPerSecond = 0.001;
    // Three requests use up the burst, and the refill of 0.001 per second is far too slow to pay
    // for a fourth.
    c.limits.requestBurst = 3;
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call("GET", "/v1/health").status, 200);
  HttpReply limited = call("GET", "/v1/health");
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.code(), "rate_limited");
}

TEST_P(Requests, SignInAttemptsHaveAStricterBudget) {
  restart([](services::ServicesConfig& c) {
    c.limits.authPerSecond = 0.001;
    c.limits.authBurst = 2;
  });
  const Json wrong = {{"displayName", "Guesser"}, {"password", "guess guess"}};
  // Failed attempts count as well: two are answered 401, and the third is stopped by the budget of
  // 2. The general limits keep the high values from testConfig.
  EXPECT_EQ(call("POST", "/v1/sessions", wrong).status, 401);
  EXPECT_EQ(call("POST", "/v1/sessions", wrong).status, 401);
  EXPECT_EQ(call("POST", "/v1/sessions", wrong).status, 429);
  EXPECT_EQ(call("GET", "/v1/health").status, 200) << "other requests are not held back";
}

TEST_P(Requests, LogsNeitherPasswordsNorTokens) {
  LogBook book;
  const Json s = registerPlayer("Logged", "password in the log?");
  call("POST", "/v1/sessions", {{"displayName", "Logged"}, {"password", "wrong password here"}});
  // The added letter makes the token invalid while the real one stays inside it, so logging the
  // rejected token would be noticed below.
  call("GET", "/v1/me", nullptr, s["accessToken"].get<std::string>() + "x");
  call("POST", "/v1/sessions/refresh", {{"refreshToken", s["refreshToken"]}});
  // %0A decodes to a line break, which would start a second log line if the path were written out
  // decoded.
  call("GET", "/v1/saves/evil%0Aservices:%20forged%20line", nullptr, s["refreshToken"]);
  // With no lines at all, the loop below would pass without checking anything.
  ASSERT_GT(book.lines().size(), 0u) << "failures are logged";
  for (const auto& line : book.lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a path cannot forge log lines: " << line;
    EXPECT_EQ(line.find("password in the log?"), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong password here"), std::string::npos) << line;
    EXPECT_EQ(line.find(s["accessToken"].get<std::string>()), std::string::npos) << line;
    EXPECT_EQ(line.find(s["refreshToken"].get<std::string>()), std::string::npos) << line;
  }
}

TEST(ServicesServer, TwoServersCannotShareAPortAndPortZeroPicksOne) {
  TempDir dir;
  // The config's clock function refers to this variable, so it is declared before the servers and
  // outlives them.
  std::atomic<std::int64_t> clock{0};
  services::ServicesServer first(testConfig(dir.path() / "a.db", clock));
  ASSERT_TRUE(first.start());
  EXPECT_GT(first.port(), 0);
  // A database of its own, so that the port is the only thing the two servers compete for.
  auto config = testConfig(dir.path() / "b.db", clock);
  config.port = first.port();
  services::ServicesServer second(config);
  EXPECT_FALSE(second.start());
  first.stop();
  // Stopping a server that has already stopped must do no harm.
  first.stop();
  EXPECT_EQ(first.port(), 0);
}

TEST(ServicesServer, RefusesADatabaseFromANewerServer) {
  TempDir dir;
  std::atomic<std::int64_t> clock{0};
  const auto path = dir.path() / "future.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Writes a schema version far above the server's own into an otherwise empty database. It is
  // closed before the server opens the file.
  sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  LogBook book;
  services::ServicesServer server(testConfig(path, clock));
  EXPECT_FALSE(server.start());
  EXPECT_EQ(book.countContaining("newer than this server"), 1);
}

TEST(ServicesServer, AnUnreadableDatabaseFailsToStartWithALogLine) {
  TempDir dir;
  std::atomic<std::int64_t> clock{0};
  LogBook book;
  // The folder is never created, and SQLite does not create missing folders, so the file cannot be
  // opened.
  services::ServicesServer server(testConfig(dir.path() / "missing-folder" / "x.db", clock));
  EXPECT_FALSE(server.start());
  EXPECT_GT(book.countContaining("services:"), 0);
}

INSTANTIATE_TEST_SUITE_P(Storage, Requests, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test

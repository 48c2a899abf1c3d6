// Leaderboard reports that bring their run: the server on loopback replays the recording with
// the game's own simulation and keeps the score as verified only when the replay reaches it; a
// tampered, cut or overclaimed run is refused and changes nothing; runs it cannot replay, and
// reports of older games without a run, are kept unverified.
#include <sodium.h>

#include <cmath>
#include <future>
#include <sstream>

#include "app/game_runtime.h"
#include "app/scenario/scenario_runner.h"
#include "backends/game_services/http_game_services.h"
#include "game_services/services_fixture.h"
#include "platform/services/game_service_ids.h"
#include "profile/cloud_variables.h"
#include "profile/play_games_script.h"
#include "replay/run_recorder.h"
#include "verify/game_run_verifier.h"

namespace tb::test {
namespace {

constexpr const char* kBoard = "/v1/leaderboards/leaderboard_farthest_runner/scores";
constexpr const char* kRunAbove = "/v1/leaderboards/leaderboard_farthest_runner/runs/above";

// One run of about 150 m with a fall at the end, played once for the whole suite.
const replay::RunRecording& recordedRun() {
  static const replay::RunRecording run = [] {
    TempDir dir;
    RuntimeConfig config;
    config.dataDir = dir.path();
    GameRuntime runtime(config);
    runtime.start();
    std::ostringstream script;
    script << "seed 11\nprefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\nprefs.int 1stRun 1\n"
              "scene 4\nframes 2\nclick Canvas/StartPointPanel/StartButton\nwait 3.6\n";
    for (int k = 0; k < 80; ++k) script << "tap " << (k % 2 ? 540 : 180) << " 640\nwait 0.1\n";
    script << "tap 180 640\nwait 0.2\ntap 180 640\nwait 2\nscene 2\nframes 2\n";
    scenario::ParseError error;
    auto parsed = scenario::parseScript(script.str(), error);
    std::ostringstream out;
    scenario::ScenarioRunner(runtime, out, false).run(*parsed);
    return *replay::RunRecorder::of(runtime.world())->lastFinished();
  }();
  return run;
}

std::int64_t reachedBy(const replay::RunRecording& run) {
  return static_cast<std::int64_t>(std::ceil(run.outcome.distance));
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

// The pool's threads each replay in a world of their own, at the same time: runs good and bad
// in one batch each get their own verdict (and the thread sanitizer sees the worlds share nothing).
TEST(VerificationPoolChecks, ChecksOnSeveralThreadsAtOnceEachGetTheirOwnVerdict) {
  const replay::RunRecording& run = recordedRun();
  replay::RunRecording step = run;
  step.frames[step.frames.size() / 3].dt *= 1.5f;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int64_t score;
    services::RunVerdict::Kind verdict;
  };
  using Kind = services::RunVerdict::Kind;
  const Case cases[] = {
      {"the run", replay::encode(run), reachedBy(run), Kind::Verified},
      {"a changed step", replay::encode(step), reachedBy(run), Kind::Refused},
      {"the run again", replay::encode(run), reachedBy(run) - 20, Kind::Verified},
      {"an overclaim", replay::encode(run), reachedBy(run) + 1, Kind::Refused},
      {"the run once more", replay::encode(run), reachedBy(run), Kind::Verified},
      {"a changed step again", replay::encode(step), 1, Kind::Refused},
  };
  services::VerificationPool pool(std::make_shared<verify::GameRunVerifier>(), 3, std::size(cases),
                                  std::chrono::minutes(2));
  std::vector<std::future<services::RunVerdict>> verdicts;
  for (const Case& c : cases) {
    auto submitted = pool.submit(c.bytes, c.score);
    ASSERT_TRUE(submitted) << c.name << ": the queue holds the whole batch";
    verdicts.push_back(std::move(*submitted));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const services::RunVerdict v = verdicts[i].get();
    EXPECT_EQ(v.kind, cases[i].verdict) << cases[i].name << ": " << v.reason;
    if (v.kind == Kind::Verified) {
      EXPECT_EQ(v.reached, reachedBy(run)) << cases[i].name;
    }
  }
}

// The desktop game checks runs on its own services server's thread while the player plays on:
// the checked world's cloud glue must not take the place of the game's (a finished check left
// the game without one, so achievements and scores from the shop went nowhere).
TEST(VerificationPoolChecks, ACheckLeavesThePlayersCloudGlueAlone) {
  const auto run = replay::encode(recordedRun());  // recorded first: by a game of its own, on this thread
  TempDir dir;
  RuntimeConfig config;
  config.dataDir = dir.path();
  GameRuntime runtime(config);
  runtime.start();
  PlayGamesScript* glue = PlayGamesScript::Instance();
  ASSERT_NE(glue, nullptr);
  const std::string record = CloudVariables::Highscore;
  services::VerificationPool pool(std::make_shared<verify::GameRunVerifier>(), 1, 1, std::chrono::minutes(2));
  auto verdict = pool.submit(run, reachedBy(recordedRun()));
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->get().kind, services::RunVerdict::Kind::Verified);
  EXPECT_EQ(PlayGamesScript::Instance(), glue);
  EXPECT_EQ(CloudVariables::Highscore, record);
}

class VerifiedRuns : public ServicesOnEveryStorage {
 protected:
  void SetUp() override {
    ServicesOnEveryStorage::SetUp();
    if (IsSkipped()) return;
    restart([](services::ServicesConfig& c) { c.runVerifier = std::make_shared<verify::GameRunVerifier>(); });
    token_ = registerPlayer("Runner")["accessToken"];
  }
  HttpReply report(std::int64_t score, const std::optional<std::vector<std::uint8_t>>& run) {
    Json body = {{"score", score}};
    if (run) body["run"] = base64(*run);
    return call("POST", kBoard, body, token_);
  }
  Json own() { return call("GET", kBoard, nullptr, token_).body["player"]; }

  std::string token_;
};

TEST_P(VerifiedRuns, ARunThatReachesItsScoreIsKeptVerified) {
  const replay::RunRecording& run = recordedRun();
  ASSERT_GT(reachedBy(run), 100);
  HttpReply r = report(reachedBy(run), replay::encode(run));
  ASSERT_EQ(r.status, 200) << r.body.dump();
  EXPECT_TRUE(r.body["verified"]);
  EXPECT_TRUE(r.body["improved"]);
  EXPECT_EQ(own()["verified"], true);
  EXPECT_EQ(own()["value"], reachedBy(run));
  // Reporting less than the run reached is reporting what it surely reached.
  HttpReply lower = report(reachedBy(run) - 10, replay::encode(run));
  EXPECT_EQ(lower.status, 200);
  EXPECT_FALSE(lower.body["improved"]);
}

TEST_P(VerifiedRuns, TamperedCutAndOverclaimedRunsAreRefusedAndChangeNothing) {
  const replay::RunRecording& run = recordedRun();
  replay::RunRecording step = run;
  step.frames[step.frames.size() / 2].dt *= 2.0f;
  replay::RunRecording seed = run;
  seed.start.seed ^= 0x55;
  replay::RunRecording distance = run;  // the claim inside the file raised to match the score
  distance.outcome.distance += 100.0f;
  auto cut = replay::encode(run);
  cut.resize(cut.size() - 7);
  struct Case {
    const char* name;
    std::int64_t score;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"a changed step", reachedBy(run), replay::encode(step), "does not replay as it was recorded"},
      {"a changed seed", reachedBy(run), replay::encode(seed), "does not replay as it was recorded"},
      {"a claimed distance raised", reachedBy(run) + 100, replay::encode(distance),
       "does not replay as it was recorded"},
      {"a cut file", reachedBy(run), cut, "damaged or cut short"},
      {"more than the run reached", reachedBy(run) + 1, replay::encode(run), "not the"},
  };
  for (const Case& c : cases) {
    HttpReply r = report(c.score, c.bytes);
    EXPECT_EQ(r.status, 422) << c.name << ": " << r.body.dump();
    EXPECT_EQ(r.code(), "run_not_verified") << c.name;
    EXPECT_NE(r.body["error"]["message"].get<std::string>().find(c.reason), std::string::npos)
        << c.name << ": " << r.body.dump();
  }
  EXPECT_TRUE(own().is_null()) << "a refused run keeps no score";
  Json garbage = {{"score", 10}, {"run", "not base64 at all!"}};
  EXPECT_EQ(call("POST", kBoard, garbage, token_).code(), "invalid_request");
  EXPECT_EQ(call("POST", kBoard, Json{{"score", 10}, {"run", 42}}, token_).code(), "invalid_request");
}

TEST_P(VerifiedRuns, RunsTheServerCannotReplayAndOldReportsAreKeptUnverified) {
  replay::RunRecording other = recordedRun();
  other.gameVersion = "0.9";
  HttpReply older = report(300, replay::encode(other));
  ASSERT_EQ(older.status, 200) << older.body.dump();
  EXPECT_FALSE(older.body["verified"]);
  EXPECT_NE(older.body["unverified"].get<std::string>().find("recorded by version 0.9"), std::string::npos);
  EXPECT_EQ(own()["verified"], false);
  HttpReply plain = report(400, std::nullopt);
  EXPECT_EQ(plain.status, 200);
  EXPECT_FALSE(plain.body["verified"]);
  EXPECT_EQ(plain.body["unverified"], "the report brought no run");
  EXPECT_EQ(own()["value"], 400);
}

// The best kept is the best value; a verified report of that very value marks it, a lower
// verified one does not take the place of a higher unverified one.
TEST_P(VerifiedRuns, AVerifiedReportOfTheKeptValueMarksIt) {
  const replay::RunRecording& run = recordedRun();
  const std::int64_t reached = reachedBy(run);
  ASSERT_EQ(report(reached, std::nullopt).status, 200);
  EXPECT_EQ(own()["verified"], false);
  HttpReply marked = report(reached, replay::encode(run));
  EXPECT_TRUE(marked.body["verified"]);
  EXPECT_FALSE(marked.body["improved"]);
  EXPECT_EQ(own()["verified"], true);
  EXPECT_EQ(own()["rank"], 1);
  const std::string below = registerPlayer("Below")["accessToken"];
  EXPECT_EQ(call("GET", kRunAbove, nullptr, below).body["run"], base64(replay::encode(run)))
      << "the run that marked the best is kept with it";
  ASSERT_EQ(report(reached + 500, std::nullopt).status, 200);
  EXPECT_EQ(own()["verified"], false) << "a better unverified value replaces the verified one";
  EXPECT_FALSE(report(reached, replay::encode(run)).body["verified"]) << "the kept best is not the run's";
  EXPECT_EQ(own()["value"], reached + 500);
}

TEST_P(VerifiedRuns, ChecksStayWithinTheirBudgetAndQueue) {
  const auto bytes = replay::encode(recordedRun());
  restart([](services::ServicesConfig& c) { c.verifyBudget = std::chrono::milliseconds(1); });
  HttpReply late = report(reachedBy(recordedRun()), bytes);
  ASSERT_EQ(late.status, 200) << late.body.dump();
  EXPECT_FALSE(late.body["verified"]);
  EXPECT_NE(late.body["unverified"].get<std::string>().find("ran out of time"), std::string::npos);
  restart([](services::ServicesConfig& c) { c.verifyQueue = 0; });
  HttpReply busy = report(reachedBy(recordedRun()), bytes);
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.code(), "verification_busy");
  restart([](services::ServicesConfig& c) { c.runVerifier = nullptr; });
  HttpReply none = report(reachedBy(recordedRun()), bytes);
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(none.body["unverified"], "this server replays no runs");
}

// Each verified best keeps its run; a player is served the run of the closest verified best
// above their own, for a ghost race.
TEST_P(VerifiedRuns, TheVerifiedRunJustAboveIsServedForAGhostRace) {
  const replay::RunRecording& run = recordedRun();
  const std::int64_t reached = reachedBy(run);
  const auto bytes = replay::encode(run);
  auto reportAs = [&](const std::string& token, std::int64_t score, bool withRun) {
    Json body = {{"score", score}};
    if (withRun) body["run"] = base64(bytes);
    return call("POST", kBoard, body, token);
  };
  auto above = [&](const std::string& token) { return call("GET", kRunAbove, nullptr, token); };
  EXPECT_EQ(above(token_).status, 404) << "no run kept yet";
  EXPECT_EQ(above(token_).code(), "no_run");

  const std::string first = registerPlayer("First")["accessToken"];
  const std::string second = registerPlayer("Second")["accessToken"];
  const std::string third = registerPlayer("Third")["accessToken"];
  ASSERT_TRUE(reportAs(first, reached, true).body["verified"]);
  ASSERT_TRUE(reportAs(second, reached - 20, true).body["verified"]);
  ASSERT_FALSE(reportAs(third, reached - 40, false).body["verified"]);

  struct Case {
    const char* what;
    std::string token;
    int status;
    const char* runner;  // whose run is served
    std::int64_t value;
  };
  const Case before[] = {
      {"without a score: the lowest verified run", token_, 200, "Second", reached - 20},
      {"an unverified best is no ghost: the verified one above it", third, 200, "Second", reached - 20},
      {"the next verified best above", second, 200, "First", reached},
      {"nobody above the leader", first, 404, "", 0},
  };
  for (const Case& c : before) {
    HttpReply r = above(c.token);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
    if (c.status != 200) continue;
    EXPECT_EQ(r.body["displayName"], c.runner) << c.what;
    EXPECT_EQ(r.body["value"], c.value) << c.what;
    EXPECT_EQ(r.body["run"], base64(bytes)) << c.what << ": the run as it was reported";
  }
  ASSERT_EQ(reportAs(token_, reached - 50, false).status, 200);
  EXPECT_EQ(above(token_).body["displayName"], "Second") << "with a score of its own below";

  // A better unverified best takes the place of Second's run: Second is no ghost any more.
  ASSERT_FALSE(reportAs(second, reached + 100, false).body["verified"]);
  const Case after[] = {
      {"the run dropped with its best", token_, 200, "First", reached},
      {"the unverified leader brings nothing", first, 404, "", 0},
  };
  for (const Case& c : after) {
    HttpReply r = above(c.token);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
    if (c.status == 200) {
      EXPECT_EQ(r.body["displayName"], c.runner) << c.what;
    }
  }

  EXPECT_EQ(above("").status, 401) << "a read like the others: signed in only";
  EXPECT_EQ(call("GET", "/v1/leaderboards/no_such_board/runs/above", nullptr, token_).code(), "unknown_leaderboard");
}

TEST_P(VerifiedRuns, ARunOverTheKeptSizeKeepsItsScoreButNoRun) {
  restart([](services::ServicesConfig& c) { c.limits.maxKeptRunBytes = 16; });
  const replay::RunRecording& run = recordedRun();
  HttpReply r = report(reachedBy(run), replay::encode(run));
  ASSERT_EQ(r.status, 200) << r.body.dump();
  EXPECT_TRUE(r.body["verified"]);
  const std::string other = registerPlayer("Below")["accessToken"];
  EXPECT_EQ(call("GET", kRunAbove, nullptr, other).status, 404);
}

// The game's client sends the run with its score, and reads the mark back on the board.
TEST_P(VerifiedRuns, TheGamesClientReportsARunAndSeesItMarked) {
  MainThreadQueue queue;
  TempDir data;
  GameServicesClientConfig config;
  config.serverUrl = url();
  config.dataDir = data.path();
  config.credentialScope = "test";
  HttpGameServices client(config, queue);
  std::optional<AccountResult> account;
  client.registerAccount("Courier", "a long password", [&](const AccountResult& r) { account = r; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return account.has_value(); }));
  const char* board = GameServiceIds::leaderboard_farthest_runner;
  const replay::RunRecording& run = recordedRun();
  std::optional<bool> sent, overclaimed;
  client.reportRun(reachedBy(run) + 5, board, replay::encode(run), [&](bool ok) { overclaimed = ok; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return overclaimed.has_value(); }));
  EXPECT_FALSE(*overclaimed) << "a refused run is a failed report";
  client.reportRun(reachedBy(run), board, replay::encode(run), [&](bool ok) { sent = ok; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return sent.has_value(); }));
  EXPECT_TRUE(*sent);
  std::optional<LeaderboardPage> page;
  client.loadScores(board, LeaderboardQuery{}, [&](ServiceStatus, const LeaderboardPage& p) { page = p; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return page.has_value(); }));
  ASSERT_EQ(page->scores.size(), 1u);
  EXPECT_TRUE(page->scores[0].verified);
  EXPECT_EQ(page->scores[0].value, reachedBy(run));
  ASSERT_TRUE(page->playerScore);
  EXPECT_TRUE(page->playerScore->verified);
}

// The game's client fetches the run above for the ghost: another player's verified run, or none
// (and no failure) for the leader.
TEST_P(VerifiedRuns, TheGamesClientFetchesTheRunAboveForItsGhost) {
  MainThreadQueue queue;
  TempDir data;
  auto client = [&](const char* scope) {
    GameServicesClientConfig config;
    config.serverUrl = url();
    config.dataDir = data.path();
    config.credentialScope = scope;
    return std::make_unique<HttpGameServices>(config, queue);
  };
  auto leader = client("leader");
  auto chaser = client("chaser");
  auto signUp = [&](HttpGameServices& c, const char* name) {
    std::optional<AccountResult> account;
    c.registerAccount(name, "a long password", [&](const AccountResult& r) { account = r; });
    return pumpUntil(queue, [&] { return account.has_value(); }) && succeeded(account->status);
  };
  ASSERT_TRUE(signUp(*leader, "Courier"));
  ASSERT_TRUE(signUp(*chaser, "Chaser"));
  const char* board = GameServiceIds::leaderboard_farthest_runner;
  const replay::RunRecording& run = recordedRun();
  std::optional<bool> sent;
  leader->reportRun(reachedBy(run), board, replay::encode(run), [&](bool ok) { sent = ok; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return sent.has_value(); }));
  ASSERT_TRUE(*sent);

  struct Fetched {
    ServiceStatus status = ServiceStatus::NetworkError;
    std::optional<RivalRun> rival;
  };
  auto fetch = [&](HttpGameServices& c, const std::string& id) {
    std::optional<Fetched> got;
    c.loadRunAbove(id, [&](ServiceStatus s, const std::optional<RivalRun>& r) { got = Fetched{s, r}; });
    EXPECT_TRUE(pumpUntil(queue, [&] { return got.has_value(); }));
    return got.value_or(Fetched{});
  };
  const Fetched chased = fetch(*chaser, board);
  EXPECT_EQ(chased.status, ServiceStatus::Success);
  ASSERT_TRUE(chased.rival.has_value());
  EXPECT_EQ(chased.rival->displayName, "Courier");
  EXPECT_EQ(chased.rival->value, reachedBy(run));
  EXPECT_EQ(chased.rival->run, replay::encode(run));
  const Fetched top = fetch(*leader, board);
  EXPECT_EQ(top.status, ServiceStatus::Success) << "nobody above is no failure";
  EXPECT_FALSE(top.rival.has_value());
  EXPECT_EQ(fetch(*chaser, "../scores").status, ServiceStatus::Refused) << "a board name unfit for a path";
}

INSTANTIATE_TEST_SUITE_P(Storage, VerifiedRuns, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test

/*
 * Drives the achievement endpoints over HTTP against a running server, once for each storage kind,
 * and judges them by their JSON answers. SetUp starts the server and registers one player, whose
 * token the helpers attach to their requests. Writes go through increment or progress, both of
 * which carry a request id that the server uses to recognise retries. The tests check either the
 * reply to a write or, through find, what the server lists afterwards.
 */
#include "game_services/services_fixture.h"

namespace tb::test {
namespace {

class Achievements : public ServicesOnEveryStorage {
 protected:
  void SetUp() override {
    // The base SetUp starts the server, so it has to run before registerPlayer, which posts to it.
    ServicesFixture::SetUp();
    token_ = registerPlayer("Achiever")["accessToken"];
  }
  HttpReply increment(const std::string& id, Json steps, const std::string& requestId) {
    return call("POST", "/v1/achievements/" + id + "/increment",
                {{"steps", std::move(steps)}, {"requestId", requestId}}, token_);
  }
  // The value is Json so that a fraction such as 99.9 and a whole number such as 100 both reach
  // the server as written.
  HttpReply progress(const std::string& id, Json value, const std::string& requestId) {
    return call("POST", "/v1/achievements/" + id + "/progress",
                {{"progress", std::move(value)}, {"requestId", requestId}}, token_);
  }
  // Fetches the list anew on each call, so it shows what is stored at that moment. An id that is
  // not listed gives null.
  Json find(const std::string& id) {
    const HttpReply list = call("GET", "/v1/achievements", nullptr, token_);
    for (const auto& a : list.body["achievements"])
      if (a["id"] == id) return a;
    return nullptr;
  }
  std::string token_;
};

TEST_P(Achievements, ListsAllTwelveWithTheirStepCounts) {
  HttpReply r = call("GET", "/v1/achievements", nullptr, token_);
  ASSERT_EQ(r.status, 200);
  ASSERT_EQ(r.body["achievements"].size(), 12u);
  const Json boom = find("achievement_supersonic_boom");
  EXPECT_TRUE(boom["incremental"]);
  EXPECT_GT(boom["totalSteps"].get<int>(), 1);
  EXPECT_EQ(boom["currentSteps"], 0);
  EXPECT_FALSE(find("achievement_turtle_race")["incremental"]);
}

TEST_P(Achievements, IncrementsStopAtTheStepCountAndUnlock) {
  // Asking the server for the total keeps the test valid when the step count changes.
  const int total = find("achievement_record_breaker")["totalSteps"];
  HttpReply part = increment("achievement_record_breaker", total - 1, "req-part-0001");
  ASSERT_EQ(part.status, 200) << part.body.dump();
  EXPECT_FALSE(part.body["unlocked"]);
  // From total - 1, five more steps would reach total + 4. With a total of 10 that is 9, then 14,
  // which must be cut to 10.
  HttpReply past = increment("achievement_record_breaker", 5, "req-past-0001");
  EXPECT_TRUE(past.body["unlocked"]);
  EXPECT_EQ(past.body["currentSteps"], total) << "steps never pass the total";
  const std::int64_t unlockedAt = past.body["unlockedAt"];
  // Without this step the clock would stand still and a rewritten unlockedAt would look the same
  // as a kept one.
  advanceClock(std::chrono::seconds(10));
  HttpReply more = increment("achievement_record_breaker", 1, "req-more-0001");
  EXPECT_EQ(more.body["currentSteps"], total);
  EXPECT_EQ(more.body["unlockedAt"], unlockedAt) << "unlocked once";
}

TEST_P(Achievements, ARetriedRequestIdCountsOnce) {
  for (int i = 0; i < 3; ++i) {
    HttpReply r = increment("achievement_muscular_fingers", 1, "same-request-id");
    ASSERT_EQ(r.status, 200);
    // Only the first round, i = 0, is new; rounds 1 and 2 are still answered with 200 but flagged
    // as duplicates.
    EXPECT_EQ(r.body["duplicate"], i > 0);
  }
  increment("achievement_muscular_fingers", 1, "another-request");
  // One step for the repeated id and one for the new id. Counting the retries would give 4.
  EXPECT_EQ(find("achievement_muscular_fingers")["currentSteps"], 2);
}

TEST_P(Achievements, ProgressUnlocksAndSetsAShareOfTheSteps) {
  EXPECT_FALSE(progress("achievement_whale_encounter", 99.9, "whale-req-001").body["unlocked"]);
  EXPECT_TRUE(progress("achievement_whale_encounter", 100, "whale-req-002").body["unlocked"]);
  const int total = find("achievement_shopaholic")["totalSteps"];
  // The expected share is rounded down by the integer division: 50 percent of 25 steps would be
  // 12.
  EXPECT_EQ(progress("achievement_shopaholic", 50, "shop-req-0001").body["currentSteps"], total / 2);
  EXPECT_EQ(progress("achievement_shopaholic", 10, "shop-req-0002").body["currentSteps"], total / 2)
      << "progress never goes back";
}

TEST_P(Achievements, RefusesBadReports) {
  struct Case {
    std::string path;
    Json body;
    int status;
    const char* code;
  };
  // Each row breaks one rule: unknown id, no steps to count, zero steps, no request id, an id that
  // is too short, progress above 100.
  const Case cases[] = {
      {"/v1/achievements/achievement_nope/increment",
       {{"steps", 1}, {"requestId", "request-0001"}},
       404,
       "unknown_achievement"},
      {"/v1/achievements/achievement_turtle_race/increment",
       {{"steps", 1}, {"requestId", "request-0002"}},
       400,
       "not_incremental"},
      {"/v1/achievements/achievement_supersonic_boom/increment",
       {{"steps", 0}, {"requestId", "request-0003"}},
       400,
       "invalid_request"},
      {"/v1/achievements/achievement_supersonic_boom/increment", {{"steps", 1}}, 400, "invalid_request"},
      {"/v1/achievements/achievement_supersonic_boom/increment",
       {{"steps", 1}, {"requestId", "short"}},
       400,
       "invalid_request"},
      {"/v1/achievements/achievement_turtle_race/progress",
       {{"progress", 101}, {"requestId", "request-0004"}},
       400,
       "invalid_request"},
  };
  for (const auto& c : cases) {
    HttpReply r = call("POST", c.path, c.body, token_);
    EXPECT_EQ(r.status, c.status) << c.path << " " << c.body.dump();
    EXPECT_EQ(r.code(), c.code) << c.path << " " << c.body.dump();
  }
}

TEST_P(Achievements, EachPlayerHasTheirOwnProgress) {
  increment("achievement_supersonic_boom", 3, "mine-000001");
  const std::string other = registerPlayer("Other")["accessToken"];
  // The same request id from another player is that player's own request.
  HttpReply r = call("POST", "/v1/achievements/achievement_supersonic_boom/increment",
                     {{"steps", 1}, {"requestId", "mine-000001"}}, other);
  // Were request ids shared between players, this would be a duplicate of the first player's
  // report.
  EXPECT_EQ(r.body["duplicate"], false);
  EXPECT_EQ(r.body["currentSteps"], 1);
  EXPECT_EQ(find("achievement_supersonic_boom")["currentSteps"], 3);
}

INSTANTIATE_TEST_SUITE_P(Storage, Achievements, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test

/*
 * Checks score reporting, ranking, paging and player lookup over HTTP on each storage kind. Tests
 * register players by name with addPlayer and send scores with report, which picks the token by
 * that name. Because the server's answers identify players by id, ids_ turns them back into names
 * before they are compared. Ranking is global: a page shows each entry's place on the whole board,
 * and equal values share a place.
 */
#include <map>

#include "game_services/services_fixture.h"

namespace tb::test {
namespace {

constexpr const char* kBoard = "/v1/leaderboards/leaderboard_farthest_runner/scores";

class Leaderboard : public ServicesOnEveryStorage {
 protected:
  // name -> access token
  std::map<std::string, std::string> players_;
  // Player id -> name, for reading the server's answers.
  std::map<std::string, std::string> ids_;

  void addPlayer(const std::string& name) {
    const Json s = registerPlayer(name);
    players_[name] = s["accessToken"];
    ids_[s["playerId"]] = name;
  }
  // A name that was never added finds an empty token here, and the request then goes out without
  // an Authorization header.
  HttpReply report(const std::string& name, Json score) {
    return call("POST", kBoard, {{"score", std::move(score)}}, players_[name]);
  }
};

TEST_P(Leaderboard, BestScorePerPlayerAndTiesShareARank) {
  // Both ties are reported in a known order, Bravo before Echo and Alpha before Charlie. Alpha's
  // later, lower run must not cost it that place.
  const std::pair<const char*, int> runs[] = {{"Alpha", 900}, {"Bravo", 1200}, {"Charlie", 900},
                                              {"Delta", 500}, {"Alpha", 300},  {"Echo", 1200}};
  for (const auto& [name, score] : runs) {
    if (!players_.count(name)) addPlayer(name);
    ASSERT_EQ(report(name, score).status, 200);
  }
  HttpReply lower = report("Alpha", 300);
  EXPECT_FALSE(lower.body["improved"]);
  EXPECT_EQ(lower.body["best"], 900) << "a worse run keeps the best one";

  HttpReply page = call("GET", kBoard, nullptr, players_["Charlie"]);
  ASSERT_EQ(page.status, 200) << page.body.dump();
  // Six runs from five players: the board counts players.
  EXPECT_EQ(page.body["total"], 5);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& s : page.body["scores"]) {
    got.emplace_back(ids_[s["playerId"]], s["rank"].get<int>());
    EXPECT_EQ(s["formattedValue"], std::to_string(s["value"].get<int>())) << "parses back as an integer";
  }
  // Two players at rank 1 push the next to 3, and two at 3 push the last to 5.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Bravo", 1}, {"Echo", 1}, {"Alpha", 3}, {"Charlie", 3}, {"Delta", 5}};
  EXPECT_EQ(got, expected) << "equal values rank together, earlier first; the next rank skips";
  EXPECT_EQ(ids_[page.body["player"]["playerId"]], "Charlie");
  EXPECT_EQ(page.body["player"]["rank"], 3);
}

TEST_P(Leaderboard, PagesKeepRanksAcrossTheirEdges) {
  for (const auto& [name, score] : {std::pair{"Pooh", 100}, {"Paddington", 80}, {"Baloo", 80}, {"Yogi", 10}}) {
    addPlayer(name);
    report(name, score);
  }

  // The whole board is Pooh 1, Paddington 2, Baloo 2, Yogi 4. Skipping two leaves Baloo and Yogi,
  // so ranks counted from the start of the page would be wrong.
  HttpReply second = call("GET", std::string(kBoard) + "?offset=2&limit=2", nullptr, players_["Pooh"]);
  ASSERT_EQ(second.status, 200);
  ASSERT_EQ(second.body["scores"].size(), 2u);
  EXPECT_EQ(second.body["scores"][0]["rank"], 2) << "a tie that starts on the page before keeps its rank";
  EXPECT_EQ(second.body["scores"][1]["rank"], 4);

  HttpReply beyond = call("GET", std::string(kBoard) + "?offset=10", nullptr, players_["Pooh"]);
  EXPECT_TRUE(beyond.body["scores"].empty());
  // The limits 0 and 101 lie just outside the accepted range.
  for (const char* bad : {"?limit=0", "?limit=101", "?offset=-1", "?limit=abc"})
    EXPECT_EQ(call("GET", std::string(kBoard) + bad, nullptr, players_["Pooh"]).code(), "invalid_request") << bad;
}

TEST_P(Leaderboard, PlayerWithoutAScoreHasNoOwnEntry) {
  addPlayer("Newcomer");
  HttpReply page = call("GET", kBoard, nullptr, players_["Newcomer"]);
  ASSERT_EQ(page.status, 200);
  EXPECT_TRUE(page.body["player"].is_null());
  EXPECT_EQ(page.body["total"], 0);
}

TEST_P(Leaderboard, RefusesImplausibleScoresAndUnknownBoards) {
  addPlayer("Cheater");
  // Below zero, just over the maximum, a fraction, a number sent as text, and a value too big for
  // a signed 64-bit integer.
  for (const Json& bad : {Json(-1), Json(config_.limits.maxScore + 1), Json(1.5), Json("100"),
                          Json(std::numeric_limits<std::uint64_t>::max())}) {
    HttpReply r = report("Cheater", bad);
    EXPECT_EQ(r.status, 400) << bad.dump();
  }
  EXPECT_EQ(report("Cheater", config_.limits.maxScore + 1).code(), "score_out_of_range");
  // The maximum itself is still accepted.
  EXPECT_EQ(report("Cheater", config_.limits.maxScore).status, 200);
  EXPECT_EQ(call("POST", "/v1/leaderboards/leaderboard_nope/scores", {{"score", 1}}, players_["Cheater"]).code(),
            "unknown_leaderboard");
}

TEST_P(Leaderboard, ProfilesByIdsNameOnlyKnownPlayers) {
  addPlayer("Panda");
  addPlayer("Sun Bear");
  std::string idList;
  for (const auto& [id, name] : ids_) idList += id + ",";
  // This id belongs to no registered player. It must be left out of the answer without making the
  // whole request fail.
  idList += "0000000000000000";
  HttpReply r = call("GET", "/v1/players?ids=" + idList, nullptr, players_["Panda"]);
  ASSERT_EQ(r.status, 200);
  std::map<std::string, std::string> names;
  for (const auto& p : r.body["players"]) names[p["playerId"]] = p["displayName"];
  EXPECT_EQ(names, ids_);
  EXPECT_EQ(call("GET", "/v1/players", nullptr, players_["Panda"]).code(), "invalid_request");
  EXPECT_EQ(call("GET", "/v1/players?ids=x", nullptr, "").status, 401);
}

INSTANTIATE_TEST_SUITE_P(Storage, Leaderboard, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test

// The rules every client of a battle room applies to the same replicated properties.
#include "battle/room/race_rules.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace tb::battle {
namespace {

// Only the name is filled in, so the other fields keep the defaults of RoomInfo.
RoomInfo named(std::string name) {
  RoomInfo r;
  r.name = std::move(name);
  return r;
}

// An empty property set stands for a player who has joined but published nothing yet.
RoomPlayer player(std::string nick, Properties props) {
  RoomPlayer p;
  p.nickName = std::move(nick);
  p.customProperties = std::move(props);
  return p;
}

// The value may be text or an integer, because both forms of a score have to read the same.
Properties score(PropertyValue v) { return {{"BattleScore", std::move(v)}}; }

// The winner is the first player in list order at or past the distance, not the one who ran
// furthest: with scores 1003 and 1200 over 1000 m, Ann wins because she is listed first. Clients
// holding the same list therefore name the same winner.
TEST(RaceWinner, TheFirstPlayerInListOrderWithAFinishingScoreWins) {
  struct Case {
    const char* what;
    std::vector<RoomPlayer> players;
    int finish;
    std::optional<std::string> winner;
  };
  const Case cases[] = {
      {"nobody has finished", {player("Ann", score("999")), player("Ben", score("10"))}, 1000, std::nullopt},
      {"exactly the distance", {player("Ann", score("999")), player("Ben", score("1000"))}, 1000, "Ben"},
      {"two past it: list order decides", {player("Ann", score("1003")), player("Ben", score("1200"))}, 1000, "Ann"},
      {"an integer score reads as its text", {player("Ann", score(std::int64_t{1000}))}, 1000, "Ann"},
      {"a score of 0 never wins, even over 0 m",
       {player("Ann", score("0")), player("Ben", score("0"))},
       0,
       std::nullopt},
      {"a malformed score is no score", {player("Ann", score("far")), player("Ben", score("1000"))}, 1000, "Ben"},
      {"no score published yet", {player("Ann", {}), player("Ben", score("5"))}, 5, "Ben"},
      {"an empty room", {}, 1000, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(raceWinner(c.players, c.finish), c.winner) << c.what;
}

// Both questions need at least one player and a published key from each one. A missing key counts
// as "no", so a player whose properties are still on their way holds the race back.
TEST(RoomState, EveryoneReadyAndEveryoneAtTheStartNeedEveryPlayer) {
  struct Case {
    const char* what;
    std::vector<RoomPlayer> players;
    bool ready, atStart;
  };
  const Case cases[] = {
      {"all ready, nobody ran",
       {player("Ann", {{"Ready", "1"}, {"BattleScore", "0"}}), player("Ben", {{"Ready", "1"}, {"BattleScore", "0"}})},
       true,
       true},
      {"one not ready, one ran",
       {player("Ann", {{"Ready", "1"}, {"BattleScore", "0"}}), player("Ben", {{"Ready", "0"}, {"BattleScore", "3"}})},
       false,
       false},
      {"a key not yet published",
       {player("Ann", {{"Ready", "1"}, {"BattleScore", "0"}}), player("Ben", {})},
       false,
       false},
      {"an empty room is neither", {}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(everyoneReady(c.players), c.ready) << c.what;
    EXPECT_EQ(everyoneAtStart(c.players), c.atStart) << c.what;
  }
}

TEST(RoomNames, ATakenNameIsRetriedOnceAndPrivateCodesAreSixDigits) {
  Random random;
  random.seed(7);
  const std::vector<RoomInfo> none;
  EXPECT_EQ(newRoomName("Ann", false, none, random), "Ann's rooms");
  const std::vector<RoomInfo> taken{named("Ann's rooms")};
  EXPECT_EQ(newRoomName("Ann", false, taken, random), "Ann's rooms 2");
  const std::vector<RoomInfo> both{named("Ann's rooms"), named("Ann's rooms 2")};
  EXPECT_EQ(newRoomName("Ann", false, both, random), "Ann's rooms 2") << "the second name is not checked again";

  // A code below 100000 has to keep its leading zeros to stay six characters long; 200 draws give
  // such codes a chance to turn up.
  for (int i = 0; i < 200; ++i) {
    const std::string code = privateCode(random);
    ASSERT_EQ(code.size(), 6u) << code;
    for (char c : code) ASSERT_TRUE(c >= '0' && c <= '9') << code;
  }
  // A code the list already holds is drawn again.
  Random first, again;
  // Equal seeds give both generators the same sequence, so the first code drawn from `again` is
  // the one already listed in `clash`. Only a second draw can make the names differ.
  first.seed(11);
  again.seed(11);
  const std::vector<RoomInfo> clash{named(privateCode(first))};
  const std::string code = newRoomName("Ann", true, clash, again);
  EXPECT_NE(code, clash[0].name);
  EXPECT_EQ(code.size(), 6u);
}

TEST(RoomList, RowsSayWhetherARoomCanBeJoinedAndHideTheFallbackRooms) {
  RoomInfo open = named("Ann's rooms");
  open.playerCount = 2;
  open.maxPlayers = 5;
  // The bet is text and the distance an integer, and the row has to show both.
  open.customProperties = {{"bet", "100"}, {"fin", std::int64_t{1000}}, {"bot", std::int64_t{0}}};
  const RoomRow a = roomRow(open);
  EXPECT_EQ(a.name, "Ann's rooms");
  EXPECT_EQ(a.info, "looking for Player");
  EXPECT_EQ(a.users, "2 / 5");
  EXPECT_EQ(a.bet, "100");
  EXPECT_EQ(a.distance, "1000m");
  EXPECT_TRUE(a.joinable);

  // The copy differs only in isOpen, so that flag alone turns the row to "Running" and blocks
  // joining.
  RoomInfo closed = open;
  closed.isOpen = false;
  const RoomRow b = roomRow(closed);
  EXPECT_EQ(b.info, "Running");
  EXPECT_FALSE(b.joinable);

  // The last name carries the marker at its end, so a test of the name's beginning would not hide
  // it.
  for (const char* hidden : {"tottleglobal_1", "tottleglobal_3", "x tottleglobal"})
    EXPECT_FALSE(listedInLobby(named(hidden))) << hidden;
  EXPECT_TRUE(listedInLobby(named("Ann's rooms")));
}

TEST(RoomTexts, SettingsNoticeAndNicknames) {
  // The distance is the first argument and the first line, the bet the second.
  EXPECT_EQ(settingsNotice(1000, 200), "Distance 1000m\nBet 200");
  EXPECT_EQ(nickFor(""), "NoName");
  EXPECT_EQ(nickFor("Ann"), "Ann");
}

}  // namespace
}  // namespace tb::battle

// Creating, joining and leaving rooms; room numbers; the master and its succession.
#include <thread>

#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

using RoomMembershipTest = RoomsTest;

// Checks both sides of an entry: the creator gets number 1 and both the created and joined
// callbacks, while the joiner gets number 2 and joined alone.
TEST_F(RoomMembershipTest, CreatorIsMasterAndJoinersGetTheNextRoomNumbers) {
  auto ann = connected("Ann");
  ASSERT_TRUE(ann->client.createRoom("Ann's rooms", battleOptions()));
  ASSERT_TRUE(until([&] { return ann->client.inRoom(); }));
  EXPECT_EQ(ann->events.created, 1);
  EXPECT_EQ(ann->events.joined, 1);
  ASSERT_NE(ann->client.localPlayer(), nullptr);
  EXPECT_EQ(ann->client.localPlayer()->actorNumber, 1);
  EXPECT_TRUE(ann->client.isMasterClient());
  EXPECT_EQ(ann->client.currentRoom()->customProperties.at("fin"), PropertyValue(std::string("1000")));

  auto bob = connected("Bob");
  ASSERT_TRUE(bob->client.joinRoom("Ann's rooms"));
  // Bob being inside doesn't mean Ann has heard of him yet, so the wait covers both views before
  // either is checked.
  ASSERT_TRUE(until([&] { return bob->client.inRoom() && ann->client.playerList().size() == 2; }));
  EXPECT_EQ(bob->events.created, 0);
  EXPECT_EQ(bob->events.joined, 1);
  EXPECT_EQ(bob->client.localPlayer()->actorNumber, 2);
  EXPECT_FALSE(bob->client.isMasterClient());
  EXPECT_EQ(ann->events.entered, std::vector<int>{2});
  EXPECT_TRUE(bob->events.entered.empty()) << "the players already there are not 'entered'";
  ASSERT_EQ(bob->client.playerList().size(), 2u);
  EXPECT_EQ(bob->client.playerList()[0].nickName, "Ann");
  EXPECT_TRUE(bob->client.playerList()[0].isMasterClient);
  EXPECT_EQ(bob->client.currentRoom()->playerCount, 2);
}

// Players are matched by nickname (bomb targets, list rows, the winner), so a room never holds
// two alike: the server numbers a repeated one, also on a rename, and frees it when its holder goes.
TEST_F(RoomMembershipTest, NicknamesAreUniqueWithinARoom) {
  // Five players will share this room, and the default limit of battleOptions is 4, so the first
  // entry creates it with room for 8.
  auto ann = inRoom("Ann", "r", battleOptions(8));
  auto ann2 = inRoom("Ann", "r");
  auto ann3 = inRoom("Ann", "r");
  const std::string longName(64, 'x');
  auto long1 = inRoom(longName, "r");
  auto long2 = inRoom(longName, "r");
  ASSERT_TRUE(until([&] { return ann->client.playerList().size() == 5; }));
  std::vector<std::string> names;
  for (const RoomPlayer& p : ann->client.playerList()) names.push_back(p.nickName);
  // The numbered name keeps to 64 characters: the long name is cut to 60 and " (2)" adds 4. A
  // plain append would give 68.
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Ann (2)", "Ann (3)", longName, longName.substr(0, 60) + " (2)"}));
  EXPECT_EQ(ann2->client.localPlayer()->nickName, "Ann (2)") << "each client learns its own room name";

  ann3->client.setNickName("Ann");  // renaming to the name it has keeps it
  ann2->client.setNickName("Bob");
  // The two renames come from different clients, so Ann must see "Bob" before the third player
  // asks for "Ann (2)". Without the wait that request could reach the server while the name is
  // still held.
  ASSERT_TRUE(until([&] { return ann->client.playerList()[1].nickName == "Bob"; }));
  ann3->client.setNickName("Ann (2)");  // free again
  ASSERT_TRUE(until([&] { return ann->client.playerList()[2].nickName == "Ann (2)"; }));
  // The second player now holds "Bob", so the first one has to come out as "Bob (2)".
  ann->client.setNickName("Bob");
  // Each client hears on its own thread: wait for both views.
  ASSERT_TRUE(until([&] {
    return ann3->client.playerList()[0].nickName == "Bob (2)" && ann->client.localPlayer()->nickName == "Bob (2)";
  }));

  auto other = inRoom("Ann", "elsewhere");
  EXPECT_EQ(other->client.localPlayer()->nickName, "Ann") << "only within one room";
}

TEST_F(RoomMembershipTest, JoinFailuresCarryTheirReason) {
  // With a limit of one, Ann alone fills the room.
  auto ann = inRoom("Ann", "full", battleOptions(1));
  auto closer = inRoom("Cid", "closed");
  ASSERT_TRUE(closer->client.setRoomOpen(false));
  // Waits for the closed state to come back from the server; otherwise Bob's join could arrive
  // while the room is still open.
  ASSERT_TRUE(until([&] { return !closer->client.currentRoom()->isOpen; }));

  struct Case {
    std::string room;
    RoomsError expected;
  };
  const Case cases[] = {
      {"nowhere", RoomsError::RoomNotFound}, {"full", RoomsError::RoomFull}, {"closed", RoomsError::RoomClosed}};
  // Bob starts in the lobby so that the checks after a failed join can show he is still there.
  auto bob = connected("Bob", "1.0", true);
  for (const auto& c : cases) {
    // Cleared per case, so that entry 0 below belongs to this join and not to the one before.
    bob->events.joinFailures.clear();
    ASSERT_TRUE(bob->client.joinRoom(c.room));
    ASSERT_TRUE(until([&] { return !bob->events.joinFailures.empty(); })) << c.room;
    EXPECT_EQ(bob->events.joinFailures[0], c.expected) << c.room;
    EXPECT_TRUE(bob->client.inLobby()) << "a failed join leaves the client in the lobby";
    EXPECT_EQ(bob->client.state(), ClientState::JoinedLobby);
  }

  // Creating under a taken name reports RoomExists, even though the room is also full and a join
  // would have got RoomFull.
  ASSERT_TRUE(bob->client.createRoom("full", battleOptions()));
  ASSERT_TRUE(until([&] { return !bob->events.createFailures.empty(); }));
  EXPECT_EQ(bob->events.createFailures[0], RoomsError::RoomExists);
}

// The host takes one of two seats, leaving a single seat for two joins sent back to back. Which
// client wins is left open; the test wants one entry, one RoomFull and a final count of two.
TEST_F(RoomMembershipTest, TwoClientsRacingForTheLastSeatGetExactlyOneSeat) {
  auto host = inRoom("Host", "race", battleOptions(2));
  auto a = connected("A");
  auto b = connected("B");
  // Both requests leave before either answer can arrive.
  ASSERT_TRUE(a->client.joinRoom("race"));
  ASSERT_TRUE(b->client.joinRoom("race"));
  ASSERT_TRUE(until([&] {
    return (a->client.inRoom() || !a->events.joinFailures.empty()) &&
           (b->client.inRoom() || !b->events.joinFailures.empty());
  }));
  // Comparing the two flags for inequality holds when one client is inside and the other is not,
  // so it rules out both winning and both losing.
  EXPECT_NE(a->client.inRoom(), b->client.inRoom());
  const auto& loser = a->client.inRoom() ? b : a;
  ASSERT_EQ(loser->events.joinFailures.size(), 1u);
  EXPECT_EQ(loser->events.joinFailures[0], RoomsError::RoomFull);
  ASSERT_TRUE(until([&] { return host->client.playerList().size() == 2; }));
  // Keeps pumping after the count reaches two, so that a wrongly admitted third player would have
  // time to appear.
  pumpFor(queue, 200ms);
  EXPECT_EQ(host->client.playerList().size(), 2u);
}

// The players enter one after another and so hold numbers 1 to 4. The master role should go from 1
// to 2 on a leave, then from 2 to 3 on a disconnect.
TEST_F(RoomMembershipTest, MasterPassesToTheLowestRoomNumberWhenTheMasterLeavesOrDrops) {
  auto ann = inRoom("Ann", "r");
  auto bob = inRoom("Bob", "r");
  auto cid = inRoom("Cid", "r");
  auto dee = inRoom("Dee", "r");
  ASSERT_TRUE(until([&] { return ann->client.playerList().size() == 4; }));

  ASSERT_TRUE(ann->client.leaveRoom());  // master leaves: Bob (2) takes over
  ASSERT_TRUE(until([&] {
    return bob->events.masters.size() == 1 && cid->events.masters.size() == 1 && dee->events.masters.size() == 1;
  }));
  EXPECT_EQ(cid->events.masters[0], 2);
  EXPECT_TRUE(bob->client.isMasterClient());
  EXPECT_EQ(cid->events.playersLeft, std::vector<int>{1});

  bob->client.disconnect();  // the new master drops: Cid (3) takes over
  // Each client hears it on its own thread: wait for both that are checked below.
  ASSERT_TRUE(until([&] { return dee->events.masters.size() == 2 && cid->events.masters.size() == 2; }));
  EXPECT_EQ(dee->events.masters[1], 3);
  EXPECT_TRUE(cid->client.isMasterClient());
  EXPECT_FALSE(dee->client.isMasterClient());
  // Counts the flags in Dee's own list, which catches an old master whose flag was not cleared as
  // well as a missing new one.
  int masters = 0;
  for (const auto& p : dee->client.playerList()) masters += p.isMasterClient ? 1 : 0;
  EXPECT_EQ(masters, 1);
}

// Runs the same enter and leave twice, once from the lobby and once from outside it, to show that
// leaving restores the place the client came from.
TEST_F(RoomMembershipTest, LeavingReturnsAClientFromTheLobbyToTheLobby) {
  auto ann = connected("Ann", "1.0", true);
  ASSERT_TRUE(ann->client.joinOrCreateRoom("r", battleOptions()));
  ASSERT_TRUE(until([&] { return ann->client.inRoom(); }));
  EXPECT_FALSE(ann->client.inLobby());
  ASSERT_TRUE(ann->client.leaveRoom());
  ASSERT_TRUE(until([&] { return ann->events.left == 1; }));
  EXPECT_TRUE(ann->client.inLobby()) << "already true when onLeftRoom runs";
  EXPECT_EQ(ann->client.currentRoom(), nullptr);

  auto bob = connected("Bob");  // never in the lobby
  ASSERT_TRUE(bob->client.joinOrCreateRoom("s", battleOptions()));
  ASSERT_TRUE(until([&] { return bob->client.inRoom(); }));
  ASSERT_TRUE(bob->client.leaveRoom());
  ASSERT_TRUE(until([&] { return bob->events.left == 1; }));
  EXPECT_FALSE(bob->client.inLobby());
  EXPECT_EQ(bob->client.state(), ClientState::ConnectedToMaster);
}

}  // namespace
}  // namespace tb::rooms::testing

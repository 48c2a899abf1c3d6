// The lobby's room list: what is listed, how changes arrive, and who sees whom.
#include <algorithm>

#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

using LobbyTest = RoomsTest;

// Drives rooms from host clients and checks what other clients see in their lobby lists. Changes
// arrive asynchronously, so the tests poll with until(), looking the room up again inside each
// predicate. findRoom answers for one list and returns a pointer into it, valid only while that
// vector stays alive and unchanged. everListed searches the lists the client's recorder has
// gathered, which is how the tests check that a room did not show up even briefly. Where an
// absence is checked that way, the queue is first pumped for a fixed time, as there is no event to
// wait for.
const RoomInfo* findRoom(const std::vector<RoomInfo>& list, const std::string& name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const RoomInfo& r) { return r.name == name; });
  return it == list.end() ? nullptr : &*it;
}

// Goes through the recorded lists, not just the current one, so a room that was listed and then
// dropped still counts.
bool everListed(const Recorder& events, const std::string& name) {
  for (const auto& list : events.lists)
    if (findRoom(list, name)) return true;
  return false;
}

TEST_F(LobbyTest, ListShowsVisibleRoomsWithLobbyKeysAndFollowsTheirChanges) {
  auto ann = connected("Ann", "1.0", true);
  RoomOptions options = battleOptions();
  // Goes into the room's properties but is not added to lobbyProperties, so its absence from the
  // listed entry shows that the lobby gets only the chosen keys.
  options.customProperties["secret"] = std::string("not for the lobby");
  auto bob = inRoom("Bob", "Bob's rooms", options);
  RoomOptions hidden = battleOptions();
  hidden.isVisible = false;
  auto cid = inRoom("Cid", "123456", hidden);

  // An ASSERT, because the pointer fetched on the next line is dereferenced without a null check.
  ASSERT_TRUE(until([&] { return findRoom(ann->client.roomList(), "Bob's rooms"); }));
  const RoomInfo* listed = findRoom(ann->client.roomList(), "Bob's rooms");
  EXPECT_TRUE(listed->isOpen);
  EXPECT_EQ(listed->playerCount, 1);
  EXPECT_EQ(listed->maxPlayers, 4);
  EXPECT_EQ(listed->customProperties.at("bet"), PropertyValue(std::string("100")));
  EXPECT_EQ(listed->customProperties.at("bot"), PropertyValue(std::int64_t{0}));
  EXPECT_EQ(listed->customProperties.count("secret"), 0u);

  auto dee = connected("Dee");
  ASSERT_TRUE(dee->client.joinRoom("Bob's rooms"));
  ASSERT_TRUE(until([&] {
    const RoomInfo* r = findRoom(ann->client.roomList(), "Bob's rooms");
    return r && r->playerCount == 2;
  }));
  ASSERT_TRUE(bob->client.setRoomOpen(false));
  ASSERT_TRUE(bob->client.setRoomProperties({{"fin", std::int64_t{1000}}}));
  // The two changes may come in the same update or in separate ones, so one predicate waits for
  // both. at() throws on a missing key, but is reached only once the room is listed as closed.
  ASSERT_TRUE(until([&] {
    const RoomInfo* r = findRoom(ann->client.roomList(), "Bob's rooms");
    return r && !r->isOpen && r->customProperties.at("fin") == PropertyValue(std::int64_t{1000});
  }));

  // The private room can be joined by its code but is never listed, not even by name.
  auto eve = connected("Eve");
  ASSERT_TRUE(eve->client.joinRoom("123456"));
  ASSERT_TRUE(until([&] { return eve->client.inRoom(); }));
  // Bob and Dee are the room's only players, so once both have left it is empty and must drop off
  // the list.
  ASSERT_TRUE(bob->client.leaveRoom());
  ASSERT_TRUE(dee->client.leaveRoom());
  ASSERT_TRUE(until([&] { return !findRoom(ann->client.roomList(), "Bob's rooms"); }));
  cid->client.disconnect();
  eve->client.disconnect();
  pumpFor(queue, 600ms);
  EXPECT_FALSE(everListed(ann->events, "123456"));
  // Joining the lobby is reported once, however many list updates follow.
  EXPECT_EQ(ann->events.joinedLobby, 1);
}

TEST_F(LobbyTest, HidingARoomRemovesItFromTheList) {
  auto ann = connected("Ann", "1.0", true);
  auto bob = inRoom("Bob", "soon private");
  // Without this wait the next one could pass at once, simply because the room had not been listed
  // yet.
  ASSERT_TRUE(until([&] { return findRoom(ann->client.roomList(), "soon private"); }));
  ASSERT_TRUE(bob->client.setRoomVisible(false));
  ASSERT_TRUE(until([&] { return !findRoom(ann->client.roomList(), "soon private"); }));
  // A late arrival in the lobby never hears of it.
  auto cid = connected("Cid", "1.0", true);
  pumpFor(queue, 500ms);
  EXPECT_FALSE(everListed(cid->events, "soon private"));
}

TEST_F(LobbyTest, ChangesAreGatheredIntoFewUpdates) {
  RoomsServerConfig config = loopbackServerConfig();
  config.lobbyUpdateMs = 1000;
  // Must come before the clients connect, so that they join the server that has the one-second
  // interval.
  startServer(config);
  auto ann = connected("Ann", "1.0", true);
  auto bob = inRoom("Bob", "busy");
  ASSERT_TRUE(until([&] { return findRoom(ann->client.roomList(), "busy"); }));
  // Counted after the room is listed, so updates caused by its creation are left out.
  const std::size_t before = ann->events.lists.size();
  constexpr int kWrites = 50;
  // Each write carries a new value, 1 to 50, because rewriting an unchanged value would send
  // nothing and prove nothing.
  for (int i = 1; i <= kWrites; ++i) ASSERT_TRUE(bob->client.setRoomProperties({{"bet", std::int64_t{i}}}));
  ASSERT_TRUE(until([&] {
    const RoomInfo* r = findRoom(ann->client.roomList(), "busy");
    return r && r->customProperties.at("bet") == PropertyValue(std::int64_t{kWrites});
  }));
  // One update per write would add 50 lists; the limit of 5 leaves room for slow timing without
  // letting that pass.
  EXPECT_LE(ann->events.lists.size() - before, 5u) << "fifty writes, a handful of list updates at most";
}

TEST_F(LobbyTest, ALongListArrivesWholeInOneUpdate) {
  // Lobby keys with long values make each listed room large, so the list comes in parts.
  RoomOptions big = battleOptions();
  // Leaves k0 to k15 as the only lobby keys. Each room then carries 16 * 250 = 4000 characters of
  // values, and the five rooms 20000.
  big.lobbyProperties.clear();
  for (int k = 0; k < 16; ++k) {
    std::string key = "k" + std::to_string(k);
    big.customProperties[key] = std::string(250, 'x');
    big.lobbyProperties.push_back(key);
  }
  // Holds the hosts until the test ends, so that their rooms stay occupied and listed.
  std::vector<std::unique_ptr<TestClient>> hosts;
  for (int i = 0; i < 5; ++i) hosts.push_back(inRoom("H" + std::to_string(i), "big " + std::to_string(i), big));
  auto ann = connected("Ann", "1.0", true);
  ASSERT_FALSE(ann->events.lists.empty());
  // Looks at the first list, not the latest: if parts were handed over as they came, the first
  // would hold fewer than five rooms.
  EXPECT_EQ(ann->events.lists.front().size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ann->events.lists.front()[i].name, "big " + std::to_string(i)) << "creation order";
}

TEST_F(LobbyTest, ClientsOfDifferentVersionsNeverSeeEachOther) {
  auto oldLobby = connected("Old", "0.9", true);
  auto newLobby = connected("New", "1.0", true);
  auto oldHost = connected("OldHost", "0.9");
  ASSERT_TRUE(oldHost->client.createRoom("Room 1", battleOptions()));
  ASSERT_TRUE(until([&] { return findRoom(oldLobby->client.roomList(), "Room 1"); }));
  // Old and OldHost make 2; New is connected as well but has another version and is not counted.
  EXPECT_EQ(oldLobby->client.playersOnline(), 2);

  // The same name is free in the other version, and the other version's room cannot be joined.
  auto newHost = connected("NewHost", "1.0");
  // The call succeeds because the request could be made; the refusal comes later, as a join
  // failure event.
  ASSERT_TRUE(newHost->client.joinRoom("Room 1"));
  ASSERT_TRUE(until([&] { return !newHost->events.joinFailures.empty(); }));
  EXPECT_EQ(newHost->events.joinFailures[0], RoomsError::RoomNotFound);
  ASSERT_TRUE(newHost->client.createRoom("Room 1", battleOptions()));
  ASSERT_TRUE(until([&] { return newHost->client.inRoom(); }));
  ASSERT_TRUE(until([&] { return findRoom(newLobby->client.roomList(), "Room 1"); }));
  // Two rooms named "Room 1" now exist, so a list of exactly one shows that each lobby gets just
  // its own.
  EXPECT_EQ(newLobby->client.roomList().size(), 1u);
  EXPECT_EQ(oldLobby->client.roomList().size(), 1u);
  // Four clients are connected in all, two per version.
  EXPECT_EQ(newLobby->client.playersOnline(), 2);
  EXPECT_EQ(oldLobby->client.playersOnline(), 2);
}

TEST_F(LobbyTest, TheOnlineCountReachesTheLobbyAsAListUpdate) {
  auto ann = connected("Ann", "1.0", true);
  EXPECT_EQ(ann->client.playersOnline(), 1);
  const std::size_t before = ann->events.lists.size();
  // Bob creates no room, so the new list Ann receives can only be due to the count.
  auto bob = connected("Bob");
  ASSERT_TRUE(until([&] { return ann->client.playersOnline() == 2; }));
  EXPECT_GT(ann->events.lists.size(), before) << "a waiting lobby client learns of the count from a list update";
  EXPECT_TRUE(until([&] { return bob->client.playersOnline() == 2; }));
  bob->client.disconnect();
  EXPECT_TRUE(until([&] { return ann->client.playersOnline() == 1; }));
}

}  // namespace
}  // namespace tb::rooms::testing

// Rooms servers in a fleet sharing one lobby through Redis, as real processes: a player on one
// server sees the rooms of another and is sent there to join; names are unique across the
// fleet; the last seat of a room goes to one player whichever server each came through; a
// server that dies leaves the directory; with Redis stopped running battles go on and what
// needs the directory is refused until it is back.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engines/child_process.h"
#include "engines/private_redis.h"
#include "rooms/raw_peer.h"
#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

using tb::test::PrivateRedis;

// Runs real server processes against a private Redis and drives them with real clients, all from
// one test thread. ShardProcess spawns one server and learns from its log file when it has joined
// the fleet; FleetTest starts Redis first, then servers a and b pointed at its address, and hands
// tests clients connected to whichever server they pick. All those clients share one queue, so a
// single wait serves them together. Tests then compare the address a client ends up on, its
// recorded events and the server logs. Teardown runs the other way round: clients, servers, Redis.
class ShardProcess {
 public:
  // The port is chosen before the spawn, so address() and clientConfig() need nothing from the
  // child. A server that never joins raises no error here: the caller has to check up().
  ShardProcess(const std::string& id, const std::string& redis, const std::filesystem::path& dir,
               const std::string& spread = "16") {
    port_ = static_cast<std::uint16_t>(test::freeLoopbackPort());
    log_ = (dir / (id + ".log")).string();
    test::SpawnOptions options;
    options.logFile = log_;
    options.deathSignal = SIGKILL;
    pid_ = test::spawn(
        {TB_SERVER_BINARY, "--no-services", "--bind", "127.0.0.1", "--rooms-port", std::to_string(port_), "--redis",
         redis, "--rooms-shard", id, "--rooms-public-address", "127.0.0.1", "--rooms-spread", spread},
        options);
    // Polls at most 300 times with 20 ms between, about 6 s, and stops as soon as the line appears
    // in the log.
    for (int i = 0; i < 300 && !logHas("in the fleet as"); ++i) std::this_thread::sleep_for(20ms);
  }
  // After kill() pid_ is -1, so a process already stopped is not signalled again.
  ~ShardProcess() {
    if (pid_ > 0) test::stopChild(pid_, SIGTERM);
  }
  // Rests on a line in the log, so it says the server has joined at some point; after kill() it is
  // false although the line is still there.
  bool up() const { return pid_ > 0 && logHas("in the fleet as"); }
  // SIGKILL cannot be caught, so the server gets no chance to sign off from the directory. Port
  // and log path stay, so address() and logHas() keep working afterwards.
  void kill() {
    test::stopChild(pid_, SIGKILL);
    pid_ = -1;
  }
  // Reads the whole file again on each call, which is what lets a polling caller see new lines.
  bool logHas(const std::string& text) const { return test::readFile(log_).find(text) != std::string::npos; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  RoomsClientConfig clientConfig() const {
    RoomsClientConfig c;
    c.host = "127.0.0.1";
    c.port = port_;
    return c;
  }

 private:
  std::uint16_t port_ = 0;
  std::string log_;
  pid_t pid_ = -1;
};

// Each test gets its own Redis, log directory and pair of servers, so no room or player carries
// over from one test to the next.
class FleetTest : public ::testing::Test {
 protected:
  // Redis must be up before the servers, which take its address on their command line. When it
  // cannot start, the skip leaves both server pointers null; googletest still calls TearDown,
  // where resetting them does nothing.
  void SetUp() override {
    std::string why;
    redis_ = PrivateRedis::start(why);
    if (!redis_) GTEST_SKIP() << "Redis cannot run here: " << why;
    // Process id and test name together keep parallel runs out of each other's logs.
    dir_ = std::filesystem::temp_directory_path() / ("tb_fleet_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    a_ = std::make_unique<ShardProcess>("a", redis_->address(), dir_);
    b_ = std::make_unique<ShardProcess>("b", redis_->address(), dir_);
    ASSERT_TRUE(a_->up() && b_->up()) << "see the logs in " << dir_;
  }
  // Clients go first, while their servers still run, and Redis last, since the servers use it
  // until they stop. After a failure the directory stays, so the server logs can be read.
  void TearDown() override {
    clients_.clear();
    a_.reset();
    b_.reset();
    redis_.reset();
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir_, ignored);
  }

  // Client callbacks are worked off here on the test's thread, so tests wait through this rather
  // than sleep. Checks on client state after a request belong behind such a wait.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds deadline = 15s) {
    return pumpUntil(queue_, done, deadline);
  }
  // The returned reference stays good while more clients are added: the vector holds pointers, and
  // growing it moves only those. Failures are EXPECTs because ASSERT cannot be used in a function
  // that returns a value, so the test runs on after one. Without `lobby` the client is connected
  // but has not asked to enter the lobby.
  TestClient& client(const std::string& nick, const ShardProcess& on, bool lobby = false) {
    clients_.push_back(std::make_unique<TestClient>(on.clientConfig(), queue_));
    TestClient& c = *clients_.back();
    c.client.setNickName(nick);
    EXPECT_TRUE(c.client.connect("1.0"));
    EXPECT_TRUE(until([&] { return c.client.isConnected(); })) << nick << " did not connect";
    if (lobby) {
      EXPECT_TRUE(c.client.joinLobby());
      EXPECT_TRUE(until([&] { return c.client.inLobby(); })) << nick << " did not enter the lobby";
    }
    return c;
  }
  // Creates the room, so the name must be free in the whole fleet; to enter an existing room, use
  // client() and joinRoom().
  TestClient& inRoom(const std::string& nick, const ShardProcess& on, const std::string& room,
                     const RoomOptions& options = battleOptions()) {
    TestClient& c = client(nick, on);
    EXPECT_TRUE(c.client.createRoom(room, options));
    EXPECT_TRUE(until([&] { return c.client.inRoom(); })) << nick << " did not make " << room;
    return c;
  }
  // Looks at the client's own copy of the list, which is filled as news arrives: wrap it in
  // until() when expecting a room to appear or vanish.
  static bool lists(const TestClient& c, const std::string& room) {
    const auto& list = c.client.roomList();
    return std::any_of(list.begin(), list.end(), [&](const RoomInfo& r) { return r.name == room; });
  }
  // A room write echoed to `reader`: the room still works.
  bool roomWorks(TestClient& writer, TestClient& reader, std::int64_t value) {
    // `value` must differ from what the room already holds under "bot", or the reader's old copy
    // would satisfy the wait before the write arrives.
    writer.client.setRoomProperties({{"bot", value}});
    return until([&] {
      const RoomState* room = reader.client.currentRoom();
      if (!room) return false;
      auto it = room->customProperties.find("bot");
      return it != room->customProperties.end() && it->second == PropertyValue{value};
    });
  }

  // Declared before clients_, so it is destroyed after them; the clients are built on it.
  MainThreadQueue queue_;
  std::unique_ptr<PrivateRedis> redis_;
  std::filesystem::path dir_;
  std::unique_ptr<ShardProcess> a_, b_;
  std::vector<std::unique_ptr<TestClient>> clients_;
};

TEST_F(FleetTest, APlayerSeesAnotherServersRoomAndIsSentThereToJoinIt) {
  TestClient& bob = inRoom("Bob", *b_, "beta");
  RoomOptions hidden = battleOptions();
  hidden.isVisible = false;
  TestClient& carol = inRoom("Carol", *b_, "123456", hidden);

  TestClient& ann = client("Ann", *a_, true);
  // This wait also gives the next check its meaning: on a list still empty, the hidden room would
  // be missing anyway.
  ASSERT_TRUE(until([&] { return lists(ann, "beta"); })) << "the lobby of A lists B's room";
  EXPECT_FALSE(lists(ann, "123456")) << "a hidden room is never listed";
  // Bob and Carol on B plus Ann on A make 3; A alone has only one.
  EXPECT_TRUE(until([&] { return ann.client.playersOnline() == 3; })) << "players of every server count";

  ASSERT_TRUE(ann.client.joinRoom("beta"));
  ASSERT_TRUE(until([&] { return ann.client.inRoom(); }));
  EXPECT_EQ(ann.client.serverAddress(), b_->address()) << "moved to the room's server";
  EXPECT_EQ(ann.events.connected, 1) << "the move is not a new connection to the game";
  EXPECT_TRUE(ann.events.disconnects.empty());
  EXPECT_EQ(ann.client.currentRoom()->playerCount, 2);
  EXPECT_TRUE(until([&] { return bob.events.entered.size() == 1; }));
  EXPECT_TRUE(roomWorks(bob, ann, 7));

  // Leaving goes back to a lobby (on B now) that still lists the fleet's rooms.
  ASSERT_TRUE(ann.client.leaveRoom());
  ASSERT_TRUE(until([&] { return ann.client.inLobby(); }));
  EXPECT_TRUE(until([&] { return lists(ann, "beta"); }));

  // A hidden room is joined by its name from another server.
  TestClient& erin = client("Erin", *a_);
  ASSERT_TRUE(erin.client.joinRoom("123456"));
  ASSERT_TRUE(until([&] { return erin.client.inRoom(); }));
  EXPECT_TRUE(roomWorks(carol, erin, 3));

  // Names are the fleet's: B's room cannot be made again on A, nor a missing one joined.
  TestClient& dave = client("Dave", *a_);
  ASSERT_TRUE(dave.client.createRoom("beta", battleOptions()));
  ASSERT_TRUE(until([&] { return !dave.events.createFailures.empty(); }));
  EXPECT_EQ(dave.events.createFailures.front(), RoomsError::RoomExists);
  ASSERT_TRUE(dave.client.joinRoom("nowhere"));
  ASSERT_TRUE(until([&] { return !dave.events.joinFailures.empty(); }));
  EXPECT_EQ(dave.events.joinFailures.front(), RoomsError::RoomNotFound);
  // Neither refusal moved Dave: he is still on the server he first connected to.
  EXPECT_EQ(dave.client.serverAddress(), a_->address());

  // A client of the older protocol, which knows no redirect, is told the room is not here.
  RawPeer older(a_->clientConfig().port);
  ASSERT_TRUE(older.connected());
  older.send(msg::Hello{wire::kOldestProtocolVersion, "1.0", "Older"});
  ASSERT_TRUE(older.pumpUntil([&] { return older.count<msg::Welcome>() > 0; }));
  older.send(msg::JoinRoom{"beta"});
  ASSERT_TRUE(older.pumpUntil([&] { return older.count<msg::RoomJoinFailed>() > 0; }));
  EXPECT_EQ(older.last<msg::RoomJoinFailed>()->code, RoomsError::RoomNotFound);
  EXPECT_EQ(older.count<msg::Redirect>(), 0);

  // Join-or-create of a name held elsewhere joins it there.
  ASSERT_TRUE(dave.client.joinOrCreateRoom("beta", battleOptions()));
  ASSERT_TRUE(until([&] { return dave.client.inRoom(); }));
  EXPECT_EQ(dave.client.serverAddress(), b_->address());
  // Counts over Dave's whole session: his first try at "beta" was refused and this call joined, so
  // no creation was reported.
  EXPECT_EQ(dave.events.created, 0);
}

TEST_F(FleetTest, ANewRoomGoesToTheLeastLoadedServerOnceItIsLighterByTheMargin) {
  // The fixture's servers run with the default spread of 16, which five players would not reach,
  // so both are replaced by servers with 3. The old pair is stopped first because the new one
  // reuses its ids and log paths.
  a_.reset();
  b_.reset();
  a_ = std::make_unique<ShardProcess>("a", redis_->address(), dir_, "3");
  b_ = std::make_unique<ShardProcess>("b", redis_->address(), dir_, "3");
  ASSERT_TRUE(a_->up() && b_->up());
  for (int i = 0; i < 4; ++i) client("Idle" + std::to_string(i), *a_);

  // Loads travel with the heartbeats: asked again until A has heard of B's.
  TestClient& maker = client("Maker", *a_);
  bool moved = false;
  int made = 0;
  for (int attempt = 0; attempt < 30 && !moved; ++attempt) {
    // A new name per attempt, so that a room just left cannot get the next creation refused as a
    // duplicate.
    const std::string room = "spread" + std::to_string(attempt);
    ++made;
    ASSERT_TRUE(maker.client.createRoom(room, battleOptions()));
    ASSERT_TRUE(until([&] { return maker.client.inRoom(); }));
    moved = maker.client.serverAddress() == b_->address();
    if (moved) break;
    ASSERT_TRUE(maker.client.leaveRoom());
    ASSERT_TRUE(until([&] { return maker.client.state() == ClientState::ConnectedToMaster; }));
    // Gives the heartbeats time to travel; over 30 attempts the pauses add up to 9 s at most.
    pumpFor(queue_, 300ms);
  }
  EXPECT_TRUE(moved) << "A has five players, B none: the room is made on B";
  // If the third attempt is the one that moves, `made` is 3 and three creations must have been
  // reported, the one on B included.
  EXPECT_EQ(maker.events.created, made) << "the move is not seen: one creation per room";
  EXPECT_TRUE(maker.events.disconnects.empty());

  // B is the lighter one now only by less than the margin: its rooms stay on it.
  TestClient& keeper = inRoom("Keeper", *b_, "stays");
  EXPECT_EQ(keeper.client.serverAddress(), b_->address());
}

TEST_F(FleetTest, TheLastSeatGoesToOnePlayerWhicheverServerEachCameThrough) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string room = "duel" + std::to_string(round);
    // Room for two with the host inside leaves one seat. Clients of earlier rounds stay connected
    // until teardown, so each round needs a room of its own.
    TestClient& host = inRoom("Host", *b_, room, battleOptions(2));
    TestClient& viaA = client("ViaA", *a_);
    TestClient& viaB = client("ViaB", *b_);
    // Both joins are issued before anything is pumped; waiting between them would settle the first
    // and leave no race.
    ASSERT_TRUE(viaA.client.joinRoom(room));
    ASSERT_TRUE(viaB.client.joinRoom(room));
    ASSERT_TRUE(until([&] {
      return (viaA.client.inRoom() || !viaA.events.joinFailures.empty()) &&
             (viaB.client.inRoom() || !viaB.events.joinFailures.empty());
    }));
    // Fails when both got in and also when both were refused.
    EXPECT_NE(viaA.client.inRoom(), viaB.client.inRoom()) << "exactly one seated";
    TestClient& loser = viaA.client.inRoom() ? viaB : viaA;
    ASSERT_EQ(loser.events.joinFailures.size(), 1u);
    EXPECT_EQ(loser.events.joinFailures.front(), RoomsError::RoomFull);
    EXPECT_TRUE(until([&] { return host.client.currentRoom()->playerCount == 2; }));
  }
}

TEST_F(FleetTest, AServerThatDiesLeavesTheDirectoryAndBattlesElsewhereGoOn) {
  inRoom("Bob", *b_, "beta");
  TestClient& ann = inRoom("Ann", *a_, "alpha");
  TestClient& amy = client("Amy", *a_);
  ASSERT_TRUE(amy.client.joinRoom("alpha"));
  ASSERT_TRUE(until([&] { return amy.client.inRoom(); }));
  TestClient& watcher = client("Watcher", *a_, true);
  // Both rooms must be seen before the kill, or the later check that "beta" is gone could pass
  // without it ever having been listed.
  ASSERT_TRUE(until([&] { return lists(watcher, "beta") && lists(watcher, "alpha"); }));

  b_->kill();
  // Until the directory notices, a join is still sent to B: the client finds B gone, goes back
  // to A and hears that the join failed, without losing its connection.
  TestClient& hasty = client("Hasty", *a_);
  ASSERT_TRUE(hasty.client.joinRoom("beta"));
  // Longer than the usual 15 s, as the client has to give up on B and return to A before it
  // reports the failure.
  ASSERT_TRUE(until([&] { return !hasty.events.joinFailures.empty(); }, 30s));
  EXPECT_EQ(hasty.events.joinFailures.front(), RoomsError::RoomNotFound);
  EXPECT_TRUE(hasty.client.isConnected());
  EXPECT_TRUE(hasty.events.disconnects.empty());
  EXPECT_EQ(hasty.client.serverAddress(), a_->address());

  EXPECT_TRUE(until([&] { return !lists(watcher, "beta"); }, 20s)) << "swept once its heartbeat lapsed";
  EXPECT_TRUE(lists(watcher, "alpha"));
  EXPECT_TRUE(a_->logHas("server b is gone"));
  ASSERT_TRUE(watcher.client.joinRoom("beta"));
  ASSERT_TRUE(until([&] { return !watcher.events.joinFailures.empty(); }));
  EXPECT_EQ(watcher.events.joinFailures.front(), RoomsError::RoomNotFound);
  EXPECT_TRUE(roomWorks(ann, amy, 11)) << "the battle on A goes on";

  // The dead server's name is free again for the living.
  TestClient& newcomer = client("New", *a_);
  // A leftover claim on the name would show up here as RoomExists and keep the client out.
  ASSERT_TRUE(newcomer.client.createRoom("beta", battleOptions()));
  EXPECT_TRUE(until([&] { return newcomer.client.inRoom(); }));
}

TEST_F(FleetTest, WithRedisStoppedBattlesGoOnAndWhatNeedsTheDirectoryWaitsForIt) {
  TestClient& ann = inRoom("Ann", *a_, "alpha");
  inRoom("Bob", *b_, "beta");
  TestClient& watcher = client("Watcher", *b_, true);
  ASSERT_TRUE(until([&] { return lists(watcher, "alpha"); }));

  redis_->stop();
  // A's own room still takes players: it is decided on A alone.
  TestClient& amy = client("Amy", *a_);
  ASSERT_TRUE(amy.client.joinRoom("alpha"));
  ASSERT_TRUE(until([&] { return amy.client.inRoom(); }));
  EXPECT_TRUE(roomWorks(ann, amy, 5));

  // `create` picks both the call and the failure list to read; `what` doubles as trace text and
  // nickname. Both requests enter through A, while "beta" lives on B.
  const struct {
    const char* what;
    bool create;
    const char* room;
  } refused[] = {{"a new room", true, "gamma"}, {"a room of another server", false, "beta"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    TestClient& c = client(r.what, *a_);
    ASSERT_TRUE(r.create ? c.client.createRoom(r.room, battleOptions()) : c.client.joinRoom(r.room));
    ASSERT_TRUE(until([&] { return !c.events.createFailures.empty() || !c.events.joinFailures.empty(); }));
    // at() throws if the refusal landed in the other list, so a wrong kind of failure fails the
    // test instead of reading past the end.
    const RoomsError e = r.create ? c.events.createFailures.at(0) : c.events.joinFailures.at(0);
    EXPECT_EQ(e, RoomsError::DirectoryUnavailable);
    EXPECT_TRUE(c.client.isConnected()) << "refused, not dropped";
  }
  EXPECT_TRUE(a_->logHas("directory unavailable"));

  // Back (empty: Redis kept nothing): each server writes its rooms again.
  std::string why;
  ASSERT_TRUE(redis_->restart(why)) << why;
  TestClient& late = client("Late", *a_);
  for (int attempt = 0; attempt < 50 && !late.client.inRoom(); ++attempt) {
    // An old refusal left in the list would end the wait below at once, before the new request is
    // answered.
    late.events.createFailures.clear();
    ASSERT_TRUE(late.client.createRoom("gamma", battleOptions()));
    until([&] { return late.client.inRoom() || !late.events.createFailures.empty(); });
    if (!late.client.inRoom()) pumpFor(queue_, 200ms);
  }
  ASSERT_TRUE(late.client.inRoom()) << "new rooms once the directory is back";
  // "gamma" was refused while Redis was down, so seeing it on B proves that news from A travels
  // through the restarted directory.
  EXPECT_TRUE(until([&] { return lists(watcher, "alpha") && lists(watcher, "gamma"); }))
      << "A's rooms are in the directory again";
  TestClient& copycat = client("Copycat", *b_);
  // Asked on B, which does not hold "alpha", so the refusal has to come from what A wrote back to
  // the directory.
  ASSERT_TRUE(copycat.client.createRoom("alpha", battleOptions()));
  ASSERT_TRUE(until([&] { return !copycat.events.createFailures.empty(); }));
  EXPECT_EQ(copycat.events.createFailures.front(), RoomsError::RoomExists) << "its name claimed again";
}

}  // namespace
}  // namespace tb::rooms::testing

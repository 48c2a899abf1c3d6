// Which rooms server a headless game talks to, and a game torn down while its server is still
// talking to it (the client's network thread must be gone before the world's queue).
#include "app/rooms_hosting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/game_runtime.h"
#include "platform/core/main_thread_queue.h"
#include "server/rooms/rooms_server.h"

namespace tb {
namespace {

using namespace std::chrono_literals;

class RoomsHostingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tb_rooms_hosting_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    rooms::RoomsServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    // The flood below is far past what a player sends.
    config.requestsPerSecond = config.addressRequestsPerSecond = 10000.0;
    config.requestBurst = config.addressRequestBurst = 10000.0;
    server_ = std::make_unique<rooms::RoomsServer>(config);
    ASSERT_TRUE(server_->start());
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<GameRuntime> game(const std::string& roomsServer) {
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir_ / "data";
    config.cacheDir = dir_ / "cache";
    if (!roomsServer.empty()) config.settings.set("rooms.server", roomsServer);
    return std::make_unique<GameRuntime>(std::move(config));
  }

  // Runs `queue` until `done` holds (or about ten seconds passed).
  static bool until(MainThreadQueue& queue, const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      queue.drain();
      std::this_thread::sleep_for(5ms);
    }
    return done();
  }

  std::filesystem::path dir_;
  std::unique_ptr<rooms::RoomsServer> server_;
};

TEST_F(RoomsHostingTest, AGivenServerIsUsedAndNoneIsHostedOtherwiseTheGameHostsItsOwn) {
  const std::string given = "127.0.0.1:" + std::to_string(server_->port());
  const struct {
    std::string setting;
    bool hosts;
    std::string address;  // empty: the hosted server's own loopback port
  } cases[] = {
      {"", true, ""},
      {given, false, given},
      {"127.0.0.1:99999", false, "127.0.0.1:" + std::to_string(rooms::wire::kDefaultPort)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.empty() ? "(none)" : c.setting);
    auto g = game(c.setting);
    RoomsHosting& rooms = *g->headlessRooms();
    EXPECT_EQ(rooms.server != nullptr, c.hosts);
    const std::string expected = c.hosts ? "127.0.0.1:" + std::to_string(rooms.server->port()) : c.address;
    EXPECT_EQ(rooms.client->serverAddress(), expected);
    EXPECT_EQ(g->world().service<RoomsService>(), rooms.client.get()) << "the game's rooms service is that client";
  }
}

TEST_F(RoomsHostingTest, AGameGoesWhileItsRoomKeepsSendingToIt) {
  // Another player floods the room with writes; every echo lands on the game's network thread
  // while the game is being torn down.
  MainThreadQueue otherQueue;
  rooms::RoomsClientConfig config;
  config.host = "127.0.0.1";
  config.port = server_->port();
  rooms::RoomsClient other(config, otherQueue);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    auto g = game("127.0.0.1:" + std::to_string(server_->port()));
    RoomsService& mine = *g->headlessRooms()->client;
    ASSERT_TRUE(mine.connect("1.0"));
    ASSERT_TRUE(until(g->world().mainThread(), [&] { return mine.isConnected(); }));
    const std::string room = "flood" + std::to_string(round);
    ASSERT_TRUE(mine.createRoom(room, RoomOptions{}));
    ASSERT_TRUE(until(g->world().mainThread(), [&] { return mine.inRoom(); }));
    if (!other.isConnected()) {
      ASSERT_TRUE(other.connect("1.0"));
      ASSERT_TRUE(until(otherQueue, [&] { return other.isConnected(); }));
    }
    ASSERT_TRUE(other.joinRoom(room));
    ASSERT_TRUE(until(otherQueue, [&] { return other.inRoom(); }));
    for (int i = 0; i < 150; ++i) other.setRoomProperties({{"n", std::int64_t{i}}});
    g.reset();
    ASSERT_TRUE(other.leaveRoom());
    ASSERT_TRUE(until(otherQueue, [&] { return other.state() == ClientState::ConnectedToMaster; }));
  }
}

}  // namespace
}  // namespace tb

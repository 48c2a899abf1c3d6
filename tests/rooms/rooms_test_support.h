#pragma once
// Shared pieces of the rooms tests: a server on an OS-chosen loopback port, clients whose
// callbacks are recorded, and polling with generous deadlines (never a timing assertion).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/rooms/rooms_client.h"
#include "platform/core/main_thread_queue.h"
#include "server/rooms/rooms_server.h"

namespace tb::rooms::testing {

using namespace std::chrono_literals;

// Every callback, kept for the test to look at.
struct Recorder : RoomsListener {
  int connected = 0;
  std::vector<DisconnectCause> disconnects;
  int joinedLobby = 0;
  std::vector<std::vector<RoomInfo>> lists;
  int created = 0;
  int joined = 0;
  std::vector<RoomsError> createFailures;
  std::vector<RoomsError> joinFailures;
  int left = 0;
  std::vector<int> entered;  // actor numbers
  std::vector<int> playersLeft;
  std::vector<int> masters;  // new master's actor number, per switch
  std::vector<Properties> roomChanges;
  std::vector<std::pair<int, Properties>> playerChanges;
  std::vector<NetObject> objectsCreated;
  std::vector<int> objectsRemoved;
  std::vector<NetObject> streams;
  std::vector<std::string> scenes;
  std::vector<RoomsError> refusals;

  void onConnectedToMaster() override { ++connected; }
  void onDisconnected(DisconnectCause c) override { disconnects.push_back(c); }
  void onJoinedLobby() override { ++joinedLobby; }
  void onRoomListUpdate(const std::vector<RoomInfo>& rooms) override { lists.push_back(rooms); }
  void onCreatedRoom() override { ++created; }
  void onCreateRoomFailed(RoomsError e, const std::string&) override { createFailures.push_back(e); }
  void onJoinedRoom() override { ++joined; }
  void onJoinRoomFailed(RoomsError e, const std::string&) override { joinFailures.push_back(e); }
  void onLeftRoom() override { ++left; }
  void onPlayerEntered(const RoomPlayer& p) override { entered.push_back(p.actorNumber); }
  void onPlayerLeft(const RoomPlayer& p) override { playersLeft.push_back(p.actorNumber); }
  void onMasterClientSwitched(const RoomPlayer& p) override { masters.push_back(p.actorNumber); }
  void onRoomPropertiesUpdate(const Properties& c) override { roomChanges.push_back(c); }
  void onPlayerPropertiesUpdate(const RoomPlayer& p, const Properties& c) override {
    playerChanges.emplace_back(p.actorNumber, c);
  }
  void onNetObjectCreated(const NetObject& o) override { objectsCreated.push_back(o); }
  void onNetObjectRemoved(const NetObject& o) override { objectsRemoved.push_back(o.id); }
  void onNetObjectStream(const NetObject& o) override { streams.push_back(o); }
  void onSceneLoadRequested(const std::string& s) override { scenes.push_back(s); }
  void onOperationRefused(RoomsError e, const std::string&) override { refusals.push_back(e); }
};

struct TestClient {
  TestClient(const RoomsClientConfig& config, MainThreadQueue& queue) : client(config, queue) {
    client.addListener(&events);
  }
  ~TestClient() { client.removeListener(&events); }
  RoomsClient client;
  Recorder events;
};

// Runs the main-thread queue until `done` holds or the deadline passes.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, std::chrono::milliseconds deadline = 15s);
// Runs the queue for a while, for checks that something does NOT happen.
void pumpFor(MainThreadQueue& queue, std::chrono::milliseconds span);

RoomsServerConfig loopbackServerConfig();
// A transport of a stand-in server on loopback (an OS-chosen port) for a few peers.
TransportConfig loopbackTransport();
RoomOptions battleOptions(int maxPlayers = 4);

class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or restarts) the server with a config the test adjusted.
  void startServer(const RoomsServerConfig& config);
  RoomsClientConfig clientConfig(std::uint16_t port = 0) const;
  std::unique_ptr<TestClient> makeClient(const std::string& nick, const RoomsClientConfig& config);
  std::unique_ptr<TestClient> makeClient(const std::string& nick) { return makeClient(nick, clientConfig()); }
  // A client connected to master (and in the lobby when asked).
  std::unique_ptr<TestClient> connected(const std::string& nick, const std::string& version = "1.0",
                                        bool lobby = false);
  // A client inside the room `room` (created with `options` when absent).
  std::unique_ptr<TestClient> inRoom(const std::string& nick, const std::string& room,
                                     const RoomOptions& options = battleOptions());
  bool until(const std::function<bool()>& done, std::chrono::milliseconds deadline = 15s) {
    return pumpUntil(queue, done, deadline);
  }

  MainThreadQueue queue;
  std::unique_ptr<RoomsServer> server;
};

}  // namespace tb::rooms::testing

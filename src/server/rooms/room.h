#pragma once
// One room on the server: its options and properties, its members in room-number order, the
// master, and its networked objects with their latest streams. Pure state, no I/O.
#include <map>
#include <string>
#include <vector>

#include "server/rooms/net/enet_transport.h"
#include "server/rooms/protocol/messages.h"

namespace tb::rooms {

struct Member {
  PeerId peer = 0;
  int actor = 0;
  std::string nickName;
  Properties properties;
};

struct RoomObject {
  int id = 0;
  std::string templateName;
  int owner = 0;
  NetVec3 position;
  NetQuat rotation;
  std::uint32_t request = 0;
  Bytes stream;
  bool streamDirty = false;
  Clock::time_point dirtySince{};  // when the value waiting to be relayed first changed
};

class Room {
 public:
  Room(std::string name, std::uint64_t order, const RoomOptions& options, int maxPlayers);

  const std::string& name() const { return name_; }
  std::uint64_t order() const { return order_; }
  bool open() const { return open_; }
  bool visible() const { return visible_; }
  void setOpen(bool v) { open_ = v; }
  void setVisible(bool v) { visible_ = v; }
  int maxPlayers() const { return maxPlayers_; }
  bool full() const { return static_cast<int>(members_.size()) >= maxPlayers_; }
  bool empty() const { return members_.empty(); }
  int master() const { return master_; }
  const std::string& scene() const { return scene_; }
  void setScene(std::string scene) { scene_ = std::move(scene); }

  const Properties& properties() const { return properties_; }
  bool isLobbyKey(const std::string& key) const;
  bool isSharedKey(const std::string& key) const;
  bool isMasterKey(const std::string& key) const;
  // `wanted`, or when another member holds it, `wanted` numbered: "Ann (2)", "Ann (3)"...
  // Players are matched by nickname, so no two members may share one.
  std::string uniqueNickName(const std::string& wanted, int forActor) const;

  // Adds a player with the next room number and a nickname unique in the room; the first
  // player becomes master.
  Member& add(PeerId peer, const std::string& nickName);
  // Removes a player. Returns true when the master changed (the lowest room number left takes over).
  bool remove(int actor);
  Member* find(int actor);
  const std::vector<Member>& members() const { return members_; }
  std::vector<PeerId> peers(int exceptActor = 0) const;

  std::map<int, RoomObject>& objects() { return objects_; }
  // Returns the new object, or null when the room has no id left.
  RoomObject* addObject(int owner, std::string templateName, NetVec3 position, NetQuat rotation, std::uint32_t request);
  std::vector<int> objectsOwnedBy(int actor) const;

  // When in each stream interval this room relays its streams: rooms are spread over the
  // interval so that no single moment relays them all.
  int flushPhase() const { return flushPhase_; }
  void setFlushPhase(int phase) { flushPhase_ = phase; }
  bool flushQueued() const { return flushQueued_; }
  void setFlushQueued(bool v) { flushQueued_ = v; }

  // Whether lobby members were last told this room is listed.
  bool listed() const { return listed_; }
  void setListed(bool v) { listed_ = v; }

  RoomState state() const;
  msg::ListedRoom listing() const;

  // How many keys the properties would hold after these changes (null removes).
  static std::size_t countAfter(const Properties& current, const Properties& changes);
  static void apply(Properties& target, const Properties& changes);
  void applyRoomProperties(const Properties& changes) { apply(properties_, changes); }

 private:
  std::string name_;
  std::uint64_t order_;
  bool open_;
  bool visible_;
  int maxPlayers_;
  Properties properties_;
  std::vector<std::string> lobbyKeys_;
  std::vector<std::string> sharedKeys_;
  std::vector<std::string> masterKeys_;
  std::string scene_;
  std::vector<Member> members_;  // ascending room numbers
  int master_ = 0;
  int nextActor_ = 1;
  int nextObjectId_ = 1;
  std::map<int, RoomObject> objects_;
  bool listed_ = false;
  int flushPhase_ = 0;
  bool flushQueued_ = false;
};

}  // namespace tb::rooms

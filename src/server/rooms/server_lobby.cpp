// The lobby: a whole room list on entering, then the changes, gathered and sent once per
// interval so a busy server sends each lobby member at most one update a second.
#include <algorithm>

#include "server/rooms/protocol/codec.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms {
namespace {

Bytes removedMarker(const std::string& name) {
  msg::ListedRoom gone;
  gone.name = name;
  gone.removed = true;
  return encodeListedRoom(gone);
}

}  // namespace

void ServerLogic::joinLobby(Session& s) {
  if (s.room) {
    refuse(s, MessageType::JoinLobby, RoomsError::AlreadyInRoom, "leave the room first");
    return;
  }
  s.inLobby = true;
  s.app->lobby.insert(s.peer);
  sendRoomList(s);  // also when already in the lobby: asking again refreshes the list
}

void ServerLogic::leaveLobby(Session& s) {
  s.inLobby = false;
  s.app->lobby.erase(s.peer);
}

void ServerLogic::roomChanged(AppSpace& app, Room& room) {
  // Invisible rooms are never announced, not even by name, unless they had been listed.
  if (room.visible() || room.listed()) app.changedRooms.insert(room.name());
}

void ServerLogic::sendRoomList(Session& s) {
  AppSpace& app = *s.app;
  std::vector<Room*> rooms;
  for (auto& [name, room] : app.rooms)
    if (room->visible()) rooms.push_back(room.get());
  std::sort(rooms.begin(), rooms.end(), [](const Room* a, const Room* b) { return a->order() < b->order(); });
  std::vector<Bytes> entries;
  entries.reserve(rooms.size() + app.remoteListed.size());
  for (Room* room : rooms) {
    entries.push_back(encodeListedRoom(room->listing()));
    room->setListed(true);
  }
  for (const auto& [name, listing] : app.remoteListed) entries.push_back(listing);
  sendListParts({s.peer}, true, online(app), entries);
}

void ServerLogic::sendListParts(const std::vector<PeerId>& to, bool reset, int playersOnline,
                                const std::vector<Bytes>& entries) {
  std::size_t i = 0;
  bool first = true;
  do {
    std::vector<const Bytes*> part;
    std::size_t size = 0;
    while (i < entries.size() && part.size() < wire::kMaxRoomsPerList &&
           (part.empty() || size + entries[i].size() <= wire::kRoomListBudget)) {
      size += entries[i].size();
      part.push_back(&entries[i++]);
    }
    const bool more = i < entries.size();
    sendBytes(to, wire::kReliableChannel, encodeRoomListParts(first && reset, more, playersOnline, part));
    first = false;
  } while (i < entries.size());
}

void ServerLogic::flushLobbies() {
  bool anyCountChanged = false;
  if (directory_) {
    int load = 0;
    for (const auto& [version, app] : apps_) load += app.players;
    directory_->setLoad(load);
  }
  for (auto it = apps_.begin(); it != apps_.end();) {
    AppSpace& app = it->second;
    std::vector<Bytes> entries;
    if (directory_) collectRemote(app, entries);
    const bool countChanged = online(app) != app.announcedPlayers;
    anyCountChanged = anyCountChanged || countChanged;

    for (const auto& name : app.removedRooms) entries.push_back(removedMarker(name));
    for (const auto& name : app.changedRooms) {
      auto found = app.rooms.find(name);
      if (found == app.rooms.end()) continue;
      Room& room = *found->second;
      if (room.visible()) {
        entries.push_back(encodeListedRoom(room.listing()));
        room.setListed(true);
        if (directory_) directory_->publish(app.version, name, entries.back());
      } else if (room.listed()) {
        entries.push_back(removedMarker(name));
        room.setListed(false);
        if (directory_) directory_->publish(app.version, name, std::nullopt);
      }
    }
    if (!app.lobby.empty() && (countChanged || !entries.empty())) {
      std::vector<PeerId> lobby(app.lobby.begin(), app.lobby.end());
      sendListParts(lobby, false, online(app), entries);
    }
    app.changedRooms.clear();
    app.removedRooms.clear();
    if (directory_) directory_->setPlayers(app.version, app.players);

    if (app.players == 0 && app.rooms.empty() && app.lobby.empty()) {
      it = apps_.erase(it);
      continue;
    }
    ++it;
  }
  if (!anyCountChanged) return;

  // Outside the lobby the count comes alone (in the lobby it rode along with the list).
  std::map<AppSpace*, std::vector<PeerId>> others;
  for (auto& [peer, s] : sessions_)
    if (s.ready && !s.inLobby && online(*s.app) != s.app->announcedPlayers) others[s.app].push_back(peer);
  for (auto& [app, peers] : others) sendBytes(peers, wire::kReliableChannel, encode(msg::Stats{online(*app)}));
  for (auto& [version, app] : apps_) app.announcedPlayers = online(app);
}

// The other servers' rooms as the directory last saw them: what changed since this lobby last
// listed them goes out with the next update.
void ServerLogic::collectRemote(AppSpace& app, std::vector<Bytes>& entries) {
  const std::shared_ptr<const RemoteView> view = directory_->remote();
  static const RemoteRooms none;
  auto found = view->apps.find(app.version);
  const RemoteRooms& remote = found == view->apps.end() ? none : found->second;
  app.remotePlayers = remote.players;
  std::map<std::string, Bytes> listed;
  for (const auto& [name, listing] : remote.listings) {
    if (app.rooms.count(name)) continue;  // ours: listed from the room itself
    auto before = app.remoteListed.find(name);
    if (before == app.remoteListed.end() || before->second != listing) entries.push_back(listing);
    listed.emplace(name, listing);
  }
  for (const auto& [name, listing] : app.remoteListed) {
    if (listed.count(name) || app.rooms.count(name)) continue;
    entries.push_back(removedMarker(name));
  }
  app.remoteListed = std::move(listed);
}

}  // namespace tb::rooms

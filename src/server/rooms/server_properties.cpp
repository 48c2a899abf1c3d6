// Writes inside a room: properties, flags, nicknames, kicks and scene loads. Every accepted write
// is echoed to every member, the writer included, so all clients apply the server's order.
#include "server/rooms/server_logic.h"

namespace tb::rooms {

// Validates the whole batch before touching the room, so a refused write changes nothing. From
// anyone but the master, a single master key among the changes rejects all of them, including keys
// that member could have written alone.
void ServerLogic::setRoomProperties(Session& s, const msg::SetRoomProperties& m) {
  if (!requireRoom(s, MessageType::SetRoomProperties)) return;
  Room& room = *s.room;
  if (room.master() != s.actor) {
    for (const auto& [key, value] : m.changes) {
      if (room.isMasterKey(key)) {
        return refuse(s, MessageType::SetRoomProperties, RoomsError::NotMaster,
                      "only the master may write \"" + key + "\"");
      }
    }
  }
  // Tests the count the room would end up with, before applyRoomProperties runs. Exactly
  // maxRoomProperties is still accepted.
  if (Room::countAfter(room.properties(), m.changes) > static_cast<std::size_t>(config_.maxRoomProperties))
    return refuse(s, MessageType::SetRoomProperties, RoomsError::TooManyProperties, "too many room properties");
  room.applyRoomProperties(m.changes);
  msg::RoomPropertiesChanged echo;
  echo.writer = s.actor;
  echo.changes = m.changes;
  sendToRoom(room, echo);
  // One lobby key is enough to report the room as changed, so the loop stops at the first. Other
  // keys never reach the lobby code from here.
  for (const auto& [key, value] : m.changes) {
    if (room.isLobbyKey(key)) {
      roomChanged(*s.app, room);
      break;
    }
  }
}

// Each flag is optional and an absent one keeps its value. The echo carries both current values: a
// request with only open=false in a visible room is sent out as open=false, visible=true.
void ServerLogic::setRoomFlags(Session& s, const msg::SetRoomFlags& m) {
  if (!requireRoom(s, MessageType::SetRoomFlags)) return;
  Room& room = *s.room;
  if (m.open) room.setOpen(*m.open);
  if (m.visible) room.setVisible(*m.visible);
  sendToRoom(room, msg::RoomFlagsChanged{room.open(), room.visible()});
  roomChanged(*s.app, room);
}

// A player may write any key of their own, but only shared keys of somebody else. As with room
// properties, one forbidden key refuses the whole batch before anything is applied.
void ServerLogic::setPlayerProperties(Session& s, const msg::SetPlayerProperties& m) {
  if (!requireRoom(s, MessageType::SetPlayerProperties)) return;
  Room& room = *s.room;
  Member* target = room.find(m.actor);
  if (!target)
    return refuse(s, MessageType::SetPlayerProperties, RoomsError::PlayerNotFound, "no such player in the room");
  if (target->actor != s.actor) {
    for (const auto& [key, value] : m.changes) {
      if (!room.isSharedKey(key)) {
        return refuse(s, MessageType::SetPlayerProperties, RoomsError::KeyNotShared,
                      "only the player may write \"" + key + "\"");
      }
    }
  }
  if (Room::countAfter(target->properties, m.changes) > static_cast<std::size_t>(config_.maxPlayerProperties))
    return refuse(s, MessageType::SetPlayerProperties, RoomsError::TooManyProperties, "too many player properties");
  // Writes straight into the Member kept by the room, which is where enterRoom reads the
  // properties it sends to later joiners.
  Room::apply(target->properties, m.changes);
  msg::PlayerPropertiesChanged echo;
  echo.writer = s.actor;
  echo.target = m.actor;
  echo.changes = m.changes;
  sendToRoom(room, echo);
}

// Works outside a room too, since enterRoom hands the session's name to room.add. Inside one, the
// member gets the name uniqueNickName returns while the session keeps the requested one, so the
// next room starts again from what was asked for.
void ServerLogic::setNickName(Session& s, const msg::SetNickName& m) {
  s.nickName = m.nickName;
  if (!s.room) return;
  Member* me = s.room->find(s.actor);
  if (!me) return;
  me->nickName = s.room->uniqueNickName(m.nickName, s.actor);
  sendToRoom(*s.room, msg::NickNameChanged{s.actor, me->nickName});
}

void ServerLogic::closeConnection(Session& s, const msg::CloseConnection& m) {
  if (!requireRoom(s, MessageType::CloseConnection)) return;
  Room& room = *s.room;
  if (room.master() != s.actor)
    return refuse(s, MessageType::CloseConnection, RoomsError::NotMaster, "only the master may do that");
  Member* target = room.find(m.actor);
  if (!target) return refuse(s, MessageType::CloseConnection, RoomsError::PlayerNotFound, "no such player");
  if (target->actor == s.actor)
    return refuse(s, MessageType::CloseConnection, RoomsError::InvalidArgument, "use leave to leave");
  // A member stores a peer id, not a session pointer, so the session is looked up and a missing
  // one is skipped.
  Session* victim = sessionOf(*target);
  if (victim) close(*victim, DisconnectReason::Kicked);
}

void ServerLogic::loadScene(Session& s, const msg::LoadScene& m) {
  if (!requireRoom(s, MessageType::LoadScene)) return;
  Room& room = *s.room;
  if (room.master() != s.actor)
    return refuse(s, MessageType::LoadScene, RoomsError::NotMaster, "only the master syncs scenes");
  room.setScene(m.scene);
  // Passing s.actor leaves the master out of this broadcast, unlike the property echoes, which
  // reach their writer as well.
  sendToRoom(room, msg::SceneLoaded{m.scene}, s.actor);
}

}  // namespace tb::rooms

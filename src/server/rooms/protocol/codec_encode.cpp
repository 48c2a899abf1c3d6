/*
 * Writes messages as msgpack arrays: the type number first, then the fields by position and
 * without names. Each layout has its counterpart in codec_decode.cpp, and element count, order and
 * kind must change in both together. The two encode functions visit the variant and append through
 * a WireWriter, except that room lists and stream relays are passed to encodeRoomListParts and
 * encodeStreamRelay, which also serve callers that assemble those messages themselves. Ranges are
 * checked when decoding, so a value outside them is refused only by the receiver.
 */
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/overloaded.h"
#include "server/rooms/protocol/wire_writer.h"

namespace tb::rooms {
namespace {

// The header announces ten elements and the chain must then write exactly ten: five here, three on
// the next line, two on the last. With a wrong count, the reader would take a neighbouring element
// for part of the room or the reverse.
void writeRoomState(WireWriter& w, const RoomState& r) {
  w.array(10).text(r.name).boolean(r.isOpen).boolean(r.isVisible).integer(r.maxPlayers).integer(r.masterActorNumber);
  w.properties(r.customProperties).keyList(r.lobbyProperties).keyList(r.sharedPlayerKeys);
  w.keyList(r.masterRoomKeys).text(r.scene);
}

}  // namespace

// The strings are literals, so the caller never frees them. The switch has no default, which lets
// a compiler that checks enum switches point out a type added without a name.
const char* messageTypeName(MessageType type) {
  switch (type) {
    case MessageType::Hello:
      return "Hello";
    case MessageType::JoinLobby:
      return "JoinLobby";
    case MessageType::LeaveLobby:
      return "LeaveLobby";
    case MessageType::CreateRoom:
      return "CreateRoom";
    case MessageType::JoinRoom:
      return "JoinRoom";
    case MessageType::JoinOrCreateRoom:
      return "JoinOrCreateRoom";
    case MessageType::LeaveRoom:
      return "LeaveRoom";
    case MessageType::SetNickName:
      return "SetNickName";
    case MessageType::SetRoomProperties:
      return "SetRoomProperties";
    case MessageType::SetRoomFlags:
      return "SetRoomFlags";
    case MessageType::SetPlayerProperties:
      return "SetPlayerProperties";
    case MessageType::CloseConnection:
      return "CloseConnection";
    case MessageType::CreateObject:
      return "CreateObject";
    case MessageType::RemoveObject:
      return "RemoveObject";
    case MessageType::StreamWrite:
      return "StreamWrite";
    case MessageType::LoadScene:
      return "LoadScene";
    case MessageType::Welcome:
      return "Welcome";
    case MessageType::Error:
      return "Error";
    case MessageType::RoomList:
      return "RoomList";
    case MessageType::Stats:
      return "Stats";
    case MessageType::RoomJoined:
      return "RoomJoined";
    case MessageType::RoomJoinFailed:
      return "RoomJoinFailed";
    case MessageType::RoomReady:
      return "RoomReady";
    case MessageType::LeftRoom:
      return "LeftRoom";
    case MessageType::PlayerJoined:
      return "PlayerJoined";
    case MessageType::PlayerLeft:
      return "PlayerLeft";
    case MessageType::MasterChanged:
      return "MasterChanged";
    case MessageType::RoomPropertiesChanged:
      return "RoomPropertiesChanged";
    case MessageType::RoomFlagsChanged:
      return "RoomFlagsChanged";
    case MessageType::PlayerPropertiesChanged:
      return "PlayerPropertiesChanged";
    case MessageType::NickNameChanged:
      return "NickNameChanged";
    case MessageType::ObjectCreated:
      return "ObjectCreated";
    case MessageType::ObjectRemoved:
      return "ObjectRemoved";
    case MessageType::StreamRelay:
      return "StreamRelay";
    case MessageType::SceneLoaded:
      return "SceneLoaded";
    case MessageType::Redirect:
      return "Redirect";
  }
  // Reached by a number without an enumerator, which peekMessageType and the request field of an
  // error can both deliver.
  return "Unknown";
}

// There is no catch-all lambda, so a message type added to the variant does not compile until it
// gets a layout here.
Bytes encode(const ClientMessage& message) {
  Bytes out;
  WireWriter w(out);
  std::visit(Overloaded{
                 [&](const msg::Hello& m) {
                   // The count includes the type: one type and three fields make 4. readClient
                   // then reads only the three.
                   w.array(4).type(MessageType::Hello).integer(m.protocolVersion).text(m.appVersion).text(m.nickName);
                 },
                 [&](const msg::JoinLobby&) { w.array(1).type(MessageType::JoinLobby); },
                 [&](const msg::LeaveLobby&) { w.array(1).type(MessageType::LeaveLobby); },
                 [&](const msg::CreateRoom& m) {
                   // The options count as a single element however much they contain, hence 3 for
                   // type, name and options.
                   w.array(3).type(MessageType::CreateRoom).text(m.name).roomOptions(m.options);
                 },
                 [&](const msg::JoinRoom& m) { w.array(2).type(MessageType::JoinRoom).text(m.name); },
                 [&](const msg::JoinOrCreateRoom& m) {
                   w.array(3).type(MessageType::JoinOrCreateRoom).text(m.name).roomOptions(m.options);
                 },
                 [&](const msg::LeaveRoom&) { w.array(1).type(MessageType::LeaveRoom); },
                 [&](const msg::SetNickName& m) { w.array(2).type(MessageType::SetNickName).text(m.nickName); },
                 [&](const msg::SetRoomProperties& m) {
                   w.array(2).type(MessageType::SetRoomProperties).properties(m.changes);
                 },
                 [&](const msg::SetRoomFlags& m) {
                   // An unset flag is still written as an element; leaving it out would shift
                   // `visible` into the place of `open`.
                   w.array(3).type(MessageType::SetRoomFlags).optionalBoolean(m.open).optionalBoolean(m.visible);
                 },
                 [&](const msg::SetPlayerProperties& m) {
                   w.array(3).type(MessageType::SetPlayerProperties).integer(m.actor).properties(m.changes);
                 },
                 [&](const msg::CloseConnection& m) { w.array(2).type(MessageType::CloseConnection).integer(m.actor); },
                 [&](const msg::CreateObject& m) {
                   // The array runs on into the next statement: type, request and template here,
                   // then position and rotation as one element each, five together.
                   w.array(5).type(MessageType::CreateObject).integer(m.request).text(m.templateName);
                   w.vec3(m.position).quat(m.rotation);
                 },
                 [&](const msg::RemoveObject& m) { w.array(2).type(MessageType::RemoveObject).integer(m.id); },
                 [&](const msg::StreamWrite& m) { w.array(2).type(MessageType::StreamWrite).streamEntries(m.entries); },
                 [&](const msg::LoadScene& m) { w.array(2).type(MessageType::LoadScene).text(m.scene); },
             },
             message);
  return out;
}

Bytes encode(const ServerMessage& message) {
  Bytes out;
  // Picks the overload below, so both forms share one set of layouts.
  encode(message, out);
  return out;
}

void encode(const ServerMessage& message, Bytes& out) {
  out.clear();
  // The writer appends to `out` itself. The RoomList and StreamRelay branches leave it unused and
  // let another function fill `out`.
  WireWriter w(out);
  std::visit(
      Overloaded{
          [&](const msg::Welcome& m) {
            w.array(3).type(MessageType::Welcome).integer(m.protocolVersion).integer(m.playersOnline);
          },
          [&](const msg::Error& m) {
            // Enums travel as plain numbers; readRequestType and readErrorCode turn them back.
            w.array(4).type(MessageType::Error).integer(static_cast<int>(m.request)).integer(static_cast<int>(m.code));
            w.text(m.message);
          },
          [&](const msg::RoomList& m) {
            std::vector<Bytes> encoded;
            std::vector<const Bytes*> parts;
            encoded.reserve(m.rooms.size());
            for (const auto& r : m.rooms) encoded.push_back(encodeListedRoom(r));
            // A separate pass, after `encoded` is complete: a pointer taken while the vector could
            // still grow might be left dangling.
            for (const auto& b : encoded) parts.push_back(&b);
            // Replaces the content of `out`. That is fine only because nothing has been written
            // through `w` in this branch.
            out = encodeRoomListParts(m.reset, m.more, m.playersOnline, parts);
          },
          [&](const msg::Stats& m) { w.array(2).type(MessageType::Stats).integer(m.playersOnline); },
          [&](const msg::RoomJoined& m) {
            w.array(5).type(MessageType::RoomJoined).boolean(m.created).integer(m.localActor);
            // The decoder accepts 0 up to the largest signed 64-bit number. An order above that
            // would turn negative in this cast and be refused.
            w.integer(static_cast<std::int64_t>(m.roomOrder));
            // Writes a nested array, which is the fifth and last element announced above.
            writeRoomState(w, m.room);
          },
          [&](const msg::RoomJoinFailed& m) {
            w.array(4).type(MessageType::RoomJoinFailed).integer(static_cast<int>(m.request));
            w.integer(static_cast<int>(m.code)).text(m.message);
          },
          [&](const msg::RoomReady&) { w.array(1).type(MessageType::RoomReady); },
          [&](const msg::LeftRoom& m) { w.array(2).type(MessageType::LeftRoom).boolean(m.inLobby); },
          [&](const msg::PlayerJoined& m) {
            w.array(4).type(MessageType::PlayerJoined).integer(m.actor).text(m.nickName).properties(m.properties);
          },
          [&](const msg::PlayerLeft& m) { w.array(2).type(MessageType::PlayerLeft).integer(m.actor); },
          [&](const msg::MasterChanged& m) { w.array(2).type(MessageType::MasterChanged).integer(m.actor); },
          [&](const msg::RoomPropertiesChanged& m) {
            w.array(3).type(MessageType::RoomPropertiesChanged).integer(m.writer).properties(m.changes);
          },
          [&](const msg::RoomFlagsChanged& m) {
            w.array(3).type(MessageType::RoomFlagsChanged).boolean(m.open).boolean(m.visible);
          },
          [&](const msg::PlayerPropertiesChanged& m) {
            w.array(4).type(MessageType::PlayerPropertiesChanged).integer(m.writer).integer(m.target);
            w.properties(m.changes);
          },
          [&](const msg::NickNameChanged& m) {
            w.array(3).type(MessageType::NickNameChanged).integer(m.actor).text(m.nickName);
          },
          [&](const msg::ObjectCreated& m) {
            // Eight elements over two statements: type, id, template and owner, then position,
            // rotation, request and stream.
            w.array(8).type(MessageType::ObjectCreated).integer(m.id).text(m.templateName).integer(m.owner);
            // The stream is already encoded and goes out as one opaque binary, not as nested
            // elements.
            w.vec3(m.position).quat(m.rotation).integer(m.request).binary(m.stream);
          },
          [&](const msg::ObjectRemoved& m) { w.array(2).type(MessageType::ObjectRemoved).integer(m.id); },
          [&](const msg::StreamRelay& m) {
            std::vector<StreamEntryView> entries;
            // The views borrow the values from the message, which outlives the call below, so no
            // stream bytes are copied on the way.
            for (const auto& e : m.entries) entries.push_back({e.id, e.values});
            encodeStreamRelay(m.roomOrder, entries, out);
          },
          [&](const msg::SceneLoaded& m) { w.array(2).type(MessageType::SceneLoaded).text(m.scene); },
          [&](const msg::Redirect& m) { w.array(3).type(MessageType::Redirect).text(m.host).integer(m.port); },
      },
      message);
}

// Has no type number, because the result is not a message but the content of a stream binary. An
// empty list still gives an array header; zero bytes would be refused by unpackOne.
Bytes encodeStreamValues(const StreamValues& values) {
  Bytes out;
  WireWriter w(out);
  w.array(values.size());
  for (const auto& v : values) w.streamValue(v);
  return out;
}

// A fragment without a type number, meant to be placed in a room list. The server can keep the
// bytes and reuse them for many receivers.
Bytes encodeListedRoom(const msg::ListedRoom& r) {
  Bytes out;
  WireWriter w(out);
  // Four of the seven elements come from this line and three from the next, in the order
  // readListedRoom takes them.
  w.array(7).text(r.name).integer(static_cast<std::int64_t>(r.order)).boolean(r.removed).boolean(r.open);
  w.integer(r.playerCount).integer(r.maxPlayers).properties(r.properties);
  return out;
}

// Five elements: type, two flags, the player count and the list. For two rooms the last one is an
// array header of 2 followed by two finished fragments.
Bytes encodeRoomListParts(bool reset, bool more, int playersOnline, const std::vector<const Bytes*>& rooms) {
  Bytes out;
  WireWriter w(out);
  w.array(5).type(MessageType::RoomList).boolean(reset).boolean(more).integer(playersOnline).array(rooms.size());
  // The bytes are appended as they are, so each part must be exactly one msgpack value, as
  // encodeListedRoom makes it; otherwise the announced room count would be wrong. The pointers
  // must not be null.
  for (const Bytes* r : rooms) w.raw(*r);
  return out;
}

// The entries must not view into `out`, which is cleared before they are read.
void encodeStreamRelay(std::uint64_t roomOrder, std::span<const StreamEntryView> entries, Bytes& out) {
  out.clear();
  WireWriter w(out);
  // Three elements: type, order and the list of entries. The order is cast to signed as in
  // RoomJoined.
  w.array(3).type(MessageType::StreamRelay).integer(static_cast<std::int64_t>(roomOrder)).array(entries.size());
  // Each entry is a pair of id and encoded values. The values stay a binary, so relaying them
  // needs no decoding.
  for (const StreamEntryView& e : entries) w.array(2).integer(e.id).binary(e.values);
}

}  // namespace tb::rooms

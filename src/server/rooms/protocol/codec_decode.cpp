/*
 * Turns received bytes into typed messages, or refuses them with a short reason. A message is a
 * msgpack array whose first element is the type number: decodeWith unpacks it into the calling
 * thread's zone, reads that number and hands the same reader on to readClient or readServer, which
 * take the fields by position. The unpacked tree lives in the zone, so a ZoneLease must be alive
 * from before unpackOne until the last field is read. The values of a stream are a msgpack
 * document of their own, carried inside a binary and read by readStreamValues.
 */
#include <limits>

#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/wire_limits.h"
#include "server/rooms/protocol/wire_reader.h"

namespace tb::rooms {
namespace {

// Upper bound for numbers that end up in an int. The range is given to the reader before the cast,
// so 2147483648 is out of range instead of turning negative.
constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

// One zone per thread, cleared when the outermost decode using it ends: once it has grown to
// the largest message, decoding allocates nothing for the unpacked tree.
class ZoneLease {
 public:
  // Leases nest by counting. decodeStreamWrite holds one (depth 1) while readStreamValues takes a
  // second (depth 2) and drops back to 1 without clearing, so the outer tree survives the inner
  // decode.
  ZoneLease() { ++depth(); }
  ~ZoneLease() {
    if (--depth() == 0) zone().clear();
  }
  // A copy would not raise the depth but would still lower it, and the zone would be cleared under
  // a decode that is still reading.
  ZoneLease(const ZoneLease&) = delete;
  ZoneLease& operator=(const ZoneLease&) = delete;
  // Static, so unpackOne reaches the zone without being handed a lease; its callers must hold one.
  // Being per thread, it needs no lock.
  static msgpack::zone& zone() {
    thread_local msgpack::zone z;
    return z;
  }

 private:
  // Per thread like the zone it guards: a decode on one thread must not delay or trigger the
  // clearing of another's.
  static int& depth() {
    thread_local int d = 0;
    return d;
  }
};

// msgpack asks this for each string or binary it meets; true means "point into the input", false
// means "copy into the zone".
bool referenceBinaries(msgpack::type::object_type type, std::size_t, void*) { return type == msgpack::type::BIN; }

// Unpacks exactly one value into the thread's zone; it lives as long as the caller's lease. By
// default strings and binaries are copied into the zone; with `viewBinaries` binaries point
// into `bytes` instead.
bool unpackOne(std::span<const std::uint8_t> bytes, std::size_t maxBytes, std::string& error, msgpack::object& out,
               bool viewBinaries = false) {
  if (bytes.empty()) {
    error = "empty message";
    return false;
  }
  // Checked before parsing, so an oversized message costs no unpacking work.
  if (bytes.size() > maxBytes) {
    error = "message too large";
    return false;
  }
  // msgpack reports truncated input, bad bytes and exceeded limits by throwing. Catching here
  // turns all of that into an error text.
  try {
    // The arguments go by position: array, map, string, binary, extension, depth. The 0 is the
    // limit for extension data, so extension values do not get through.
    const msgpack::unpack_limit limit(wire::kUnpackMaxArray, wire::kUnpackMaxMap, wire::kUnpackMaxStr,
                                      wire::kUnpackMaxBin, 0, wire::kUnpackMaxDepth);
    std::size_t offset = 0;
    bool referenced = false;
    // `out` refers to memory in the zone and dies with its clearing. `referenced` is only there
    // because this overload asks for it.
    out = msgpack::unpack(ZoneLease::zone(), reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset,
                          referenced, viewBinaries ? referenceBinaries : nullptr, nullptr, limit);
    // unpack stops after the first complete value. If that takes 10 bytes of a 12-byte input,
    // offset is 10 and the two left over make the message invalid.
    if (offset != bytes.size()) {
      error = "trailing bytes after message";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = std::string("malformed msgpack: ") + e.what();
    return false;
  }
}

// Checks the values of one stream, and keeps them when `out` is given.
bool readStreamValues(std::span<const std::uint8_t> bytes, std::string& error, StreamValues* out) {
  // The outermost lease when called from decodeStreamValues, a nested one when called from
  // decodeStreamWrite.
  ZoneLease lease;
  msgpack::object top;
  if (!unpackOne(bytes, wire::kMaxStreamBytes, error, top)) return false;
  // The type goes first because via.array means something only for an array. The count is bounded
  // before it is used for the reserve below. The text spells out the limit, so it must be kept in
  // step with the constant.
  if (top.type != msgpack::type::ARRAY || top.via.array.size > wire::kMaxStreamValues) {
    error = "stream is not an array of at most 64 values";
    return false;
  }
  WireReader r(top, &error);
  if (out) out->reserve(top.via.array.size);
  while (r.remaining() > 0) {
    // The value is decoded even without `out`, since decoding it is the check. Failure is looked
    // at after the loop, so on false `out` may hold some values; decodeStreamValues drops them.
    StreamValue v = r.streamValue("stream value");
    if (out) out->push_back(std::move(v));
  }
  return !r.failed();
}

// The common end of every message. Leftover elements are an error, and so is any earlier failed
// read, which is why the cases below read field after field without testing each one. Variant
// cannot be deduced and has to be named by the caller.
template <class Message, class Variant>
std::optional<Variant> finish(WireReader& r, Message&& m, const char* what) {
  r.expectEnd(what);
  if (r.failed()) return std::nullopt;
  return Variant(std::forward<Message>(m));
}

// decodeWith has already consumed the type, so the fields start at the second element. The read
// order is the wire format and must match the client encode; the strings passed along are labels
// for the reader, not keys on the wire.
std::optional<ClientMessage> readClient(WireReader& r, MessageType type) {
  using V = ClientMessage;
  switch (type) {
    case MessageType::Hello: {
      msg::Hello m;
      // Any version from 0 to 65536 decodes; whether it is acceptable is for the receiver of the
      // message to decide.
      m.protocolVersion = static_cast<int>(r.integer("protocol", 0, 1 << 16));
      m.appVersion = r.text("appVersion", wire::kMaxVersionBytes);
      m.nickName = r.text("nickName", wire::kMaxNameBytes);
      return finish<msg::Hello, V>(r, std::move(m), "Hello");
    }
    case MessageType::JoinLobby:
      // No fields to read, but finish still refuses an array with anything after the type.
      return finish<msg::JoinLobby, V>(r, {}, "JoinLobby");
    case MessageType::LeaveLobby:
      return finish<msg::LeaveLobby, V>(r, {}, "LeaveLobby");
    case MessageType::CreateRoom: {
      msg::CreateRoom m;
      m.name = r.text("name", wire::kMaxNameBytes);
      m.options = r.roomOptions("options");
      return finish<msg::CreateRoom, V>(r, std::move(m), "CreateRoom");
    }
    case MessageType::JoinRoom: {
      msg::JoinRoom m;
      m.name = r.text("name", wire::kMaxNameBytes);
      return finish<msg::JoinRoom, V>(r, std::move(m), "JoinRoom");
    }
    case MessageType::JoinOrCreateRoom: {
      msg::JoinOrCreateRoom m;
      m.name = r.text("name", wire::kMaxNameBytes);
      m.options = r.roomOptions("options");
      return finish<msg::JoinOrCreateRoom, V>(r, std::move(m), "JoinOrCreateRoom");
    }
    case MessageType::LeaveRoom:
      return finish<msg::LeaveRoom, V>(r, {}, "LeaveRoom");
    case MessageType::SetNickName: {
      msg::SetNickName m;
      m.nickName = r.text("nickName", wire::kMaxNameBytes);
      return finish<msg::SetNickName, V>(r, std::move(m), "SetNickName");
    }
    case MessageType::SetRoomProperties: {
      msg::SetRoomProperties m;
      m.changes = r.properties("changes");
      return finish<msg::SetRoomProperties, V>(r, std::move(m), "SetRoomProperties");
    }
    case MessageType::SetRoomFlags: {
      msg::SetRoomFlags m;
      // Each flag keeps its place in the array even when unset, because encode writes three
      // elements in every case.
      m.open = r.optionalBoolean("open");
      m.visible = r.optionalBoolean("visible");
      return finish<msg::SetRoomFlags, V>(r, std::move(m), "SetRoomFlags");
    }
    case MessageType::SetPlayerProperties: {
      msg::SetPlayerProperties m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      m.changes = r.properties("changes");
      return finish<msg::SetPlayerProperties, V>(r, std::move(m), "SetPlayerProperties");
    }
    case MessageType::CloseConnection: {
      msg::CloseConnection m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      return finish<msg::CloseConnection, V>(r, std::move(m), "CloseConnection");
    }
    case MessageType::CreateObject: {
      msg::CreateObject m;
      // Read as a 64-bit number first, so the whole unsigned range up to 4294967295 passes without
      // loss.
      m.request = static_cast<std::uint32_t>(r.integer("request", 0, std::numeric_limits<std::uint32_t>::max()));
      m.templateName = r.text("template", wire::kMaxNameBytes);
      m.position = r.vec3("position");
      m.rotation = r.quat("rotation");
      return finish<msg::CreateObject, V>(r, std::move(m), "CreateObject");
    }
    case MessageType::RemoveObject: {
      msg::RemoveObject m;
      m.id = static_cast<int>(r.integer("id", 1, kMaxId));
      return finish<msg::RemoveObject, V>(r, std::move(m), "RemoveObject");
    }
    case MessageType::StreamWrite: {
      msg::StreamWrite m;
      // decodeStreamWrite reads this same layout into views, so a change here has to be made there
      // too.
      m.entries = r.streamEntries("entries");
      return finish<msg::StreamWrite, V>(r, std::move(m), "StreamWrite");
    }
    case MessageType::LoadScene: {
      msg::LoadScene m;
      m.scene = r.text("scene", wire::kMaxNameBytes);
      return finish<msg::LoadScene, V>(r, std::move(m), "LoadScene");
    }
    // Also reached by server types and by numbers with no enumerator, since the type was cast from
    // any value in 0 to 255.
    default:
      r.fail("not a client message type");
      return std::nullopt;
  }
}

// The room is one element of the outer message, itself an array of ten read through its own reader
// in the order writeRoomState uses. The state is returned whatever the reads gave; refusing it is
// left to finish in the caller.
RoomState readRoomState(WireReader& outer) {
  WireReader r = outer.array("room", 10);
  RoomState s;
  s.name = r.text("room.name", wire::kMaxNameBytes);
  s.isOpen = r.boolean("room.open");
  s.isVisible = r.boolean("room.visible");
  s.maxPlayers = r.count("room.maxPlayers", 255);
  // 0 is accepted here, whereas the actor fields of the messages start at 1.
  s.masterActorNumber = static_cast<int>(r.integer("room.master", 0, kMaxId));
  s.customProperties = r.properties("room.properties");
  s.lobbyProperties = r.keyList("room.lobbyKeys");
  s.sharedPlayerKeys = r.keyList("room.sharedKeys");
  s.masterRoomKeys = r.keyList("room.masterKeys");
  s.scene = r.text("room.scene", wire::kMaxNameBytes);
  r.expectEnd("room");
  return s;
}

// Counterpart of encodeListedRoom: one array of seven, taken from the list reader at each call.
msg::ListedRoom readListedRoom(WireReader& list) {
  WireReader r = list.array("listed room", 7);
  msg::ListedRoom room;
  room.name = r.text("room.name", wire::kMaxNameBytes);
  // Unsigned in the struct but signed on the wire. The lower bound of 0 matters: -1 would
  // otherwise be cast to 18446744073709551615.
  room.order = static_cast<std::uint64_t>(r.integer("room.order", 0, std::numeric_limits<std::int64_t>::max()));
  room.removed = r.boolean("room.removed");
  room.open = r.boolean("room.open");
  room.playerCount = r.count("room.players", 255);
  room.maxPlayers = r.count("room.maxPlayers", 255);
  room.properties = r.properties("room.properties");
  r.expectEnd("listed room");
  return room;
}

// Only the range is checked, so the result may have no enumerator; messageTypeName answers
// "Unknown" for such a value.
MessageType readRequestType(WireReader& r) { return static_cast<MessageType>(r.integer("request", 0, 255)); }

// As above, a code within the range need not be one this build knows.
RoomsError readErrorCode(WireReader& r) { return static_cast<RoomsError>(r.integer("code", 0, 1 << 16)); }

// The counterpart of readClient for the other direction; its field order must match the server
// encode.
std::optional<ServerMessage> readServer(WireReader& r, MessageType type) {
  using V = ServerMessage;
  switch (type) {
    case MessageType::Welcome: {
      msg::Welcome m;
      m.protocolVersion = static_cast<int>(r.integer("protocol", 0, 1 << 16));
      m.playersOnline = static_cast<int>(r.integer("playersOnline", 0, kMaxId));
      return finish<msg::Welcome, V>(r, std::move(m), "Welcome");
    }
    case MessageType::Error: {
      msg::Error m;
      m.request = readRequestType(r);
      m.code = readErrorCode(r);
      m.message = r.text("message", wire::kMaxMessageText);
      return finish<msg::Error, V>(r, std::move(m), "Error");
    }
    case MessageType::RoomList: {
      msg::RoomList m;
      m.reset = r.boolean("reset");
      m.more = r.boolean("more");
      m.playersOnline = static_cast<int>(r.integer("playersOnline", 0, kMaxId));
      // The list has its own reader, so the loop ends with the list while `r` stands after it,
      // ready for finish to look for extra elements.
      WireReader rooms = r.array("rooms", wire::kMaxRoomsPerList);
      while (rooms.remaining() > 0) m.rooms.push_back(readListedRoom(rooms));
      return finish<msg::RoomList, V>(r, std::move(m), "RoomList");
    }
    case MessageType::Stats: {
      msg::Stats m;
      m.playersOnline = static_cast<int>(r.integer("playersOnline", 0, kMaxId));
      return finish<msg::Stats, V>(r, std::move(m), "Stats");
    }
    case MessageType::RoomJoined: {
      msg::RoomJoined m;
      m.created = r.boolean("created");
      m.localActor = static_cast<int>(r.integer("localActor", 1, kMaxId));
      m.roomOrder = static_cast<std::uint64_t>(r.integer("roomOrder", 0, std::numeric_limits<std::int64_t>::max()));
      m.room = readRoomState(r);
      return finish<msg::RoomJoined, V>(r, std::move(m), "RoomJoined");
    }
    case MessageType::RoomJoinFailed: {
      msg::RoomJoinFailed m;
      m.request = readRequestType(r);
      m.code = readErrorCode(r);
      m.message = r.text("message", wire::kMaxMessageText);
      return finish<msg::RoomJoinFailed, V>(r, std::move(m), "RoomJoinFailed");
    }
    case MessageType::RoomReady:
      return finish<msg::RoomReady, V>(r, {}, "RoomReady");
    case MessageType::LeftRoom: {
      msg::LeftRoom m;
      m.inLobby = r.boolean("inLobby");
      return finish<msg::LeftRoom, V>(r, std::move(m), "LeftRoom");
    }
    case MessageType::PlayerJoined: {
      msg::PlayerJoined m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      m.nickName = r.text("nickName", wire::kMaxNameBytes);
      m.properties = r.properties("properties");
      return finish<msg::PlayerJoined, V>(r, std::move(m), "PlayerJoined");
    }
    case MessageType::PlayerLeft: {
      msg::PlayerLeft m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      return finish<msg::PlayerLeft, V>(r, std::move(m), "PlayerLeft");
    }
    case MessageType::MasterChanged: {
      msg::MasterChanged m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      return finish<msg::MasterChanged, V>(r, std::move(m), "MasterChanged");
    }
    case MessageType::RoomPropertiesChanged: {
      msg::RoomPropertiesChanged m;
      // The writer may be 0, but a target or actor has to be at least 1.
      m.writer = static_cast<int>(r.integer("writer", 0, kMaxId));
      m.changes = r.properties("changes");
      return finish<msg::RoomPropertiesChanged, V>(r, std::move(m), "RoomPropertiesChanged");
    }
    case MessageType::RoomFlagsChanged: {
      msg::RoomFlagsChanged m;
      m.open = r.boolean("open");
      m.visible = r.boolean("visible");
      return finish<msg::RoomFlagsChanged, V>(r, std::move(m), "RoomFlagsChanged");
    }
    case MessageType::PlayerPropertiesChanged: {
      msg::PlayerPropertiesChanged m;
      m.writer = static_cast<int>(r.integer("writer", 0, kMaxId));
      m.target = static_cast<int>(r.integer("target", 1, kMaxId));
      m.changes = r.properties("changes");
      return finish<msg::PlayerPropertiesChanged, V>(r, std::move(m), "PlayerPropertiesChanged");
    }
    case MessageType::NickNameChanged: {
      msg::NickNameChanged m;
      m.actor = static_cast<int>(r.integer("actor", 1, kMaxId));
      m.nickName = r.text("nickName", wire::kMaxNameBytes);
      return finish<msg::NickNameChanged, V>(r, std::move(m), "NickNameChanged");
    }
    case MessageType::ObjectCreated: {
      msg::ObjectCreated m;
      m.id = static_cast<int>(r.integer("id", 1, kMaxId));
      m.templateName = r.text("template", wire::kMaxNameBytes);
      m.owner = static_cast<int>(r.integer("owner", 1, kMaxId));
      m.position = r.vec3("position");
      m.rotation = r.quat("rotation");
      m.request = static_cast<std::uint32_t>(r.integer("request", 0, std::numeric_limits<std::uint32_t>::max()));
      // Kept in encoded form under the same byte limit that decodeStreamValues applies when it is
      // unpacked later.
      m.stream = r.binary("stream", wire::kMaxStreamBytes);
      return finish<msg::ObjectCreated, V>(r, std::move(m), "ObjectCreated");
    }
    case MessageType::ObjectRemoved: {
      msg::ObjectRemoved m;
      m.id = static_cast<int>(r.integer("id", 1, kMaxId));
      return finish<msg::ObjectRemoved, V>(r, std::move(m), "ObjectRemoved");
    }
    case MessageType::StreamRelay: {
      msg::StreamRelay m;
      m.roomOrder = static_cast<std::uint64_t>(r.integer("roomOrder", 0, std::numeric_limits<std::int64_t>::max()));
      m.entries = r.streamEntries("entries");
      return finish<msg::StreamRelay, V>(r, std::move(m), "StreamRelay");
    }
    case MessageType::SceneLoaded: {
      msg::SceneLoaded m;
      m.scene = r.text("scene", wire::kMaxNameBytes);
      return finish<msg::SceneLoaded, V>(r, std::move(m), "SceneLoaded");
    }
    case MessageType::Redirect: {
      msg::Redirect m;
      m.host = r.text("host", wire::kMaxHostBytes);
      m.port = static_cast<int>(r.integer("port", 1, 65535));
      // An empty string is within the length limit, so it needs its own check. It has to come
      // before finish, which is where failures turn into nullopt.
      if (m.host.empty()) r.fail("a redirect needs a host");
      return finish<msg::Redirect, V>(r, std::move(m), "Redirect");
    }
    default:
      r.fail("not a server message type");
      return std::nullopt;
  }
}

// The frame around both directions: unpack, read the type, let `read` build the message. `error`
// is written only on failure and only if given.
template <class Result, class Read>
std::optional<Result> decodeWith(std::span<const std::uint8_t> bytes, std::size_t maxBytes, std::string* error,
                                 Read read) {
  std::string err;
  std::optional<Result> out;
  // Released on return, after `out` is built, so a decoded message must own its data and not point
  // into the zone.
  ZoneLease lease;
  msgpack::object top;
  if (unpackOne(bytes, maxBytes, err, top)) {
    WireReader r(top, &err);
    auto type = static_cast<MessageType>(r.integer("type", 0, 255));
    // With an unreadable type there is nothing to choose a layout by, so `read` is not called.
    if (!r.failed()) out = read(r, type);
    // Guarantees a reason for every refusal, even if the reader left none.
    if (!out && err.empty()) err = "malformed message";
  }
  if (!out && error) *error = err;
  return out;
}

}  // namespace

std::optional<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> bytes, std::string* error) {
  return decodeWith<ClientMessage>(bytes, wire::kMaxMessageBytes, error, readClient);
}

std::optional<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> bytes, std::string* error) {
  return decodeWith<ServerMessage>(bytes, wire::kMaxServerMessageBytes, error, readServer);
}

// Example: 0x93 0x05 is an array of three whose first element is 5, so type 5 is returned. An
// array of 16 or more elements, or a type above 127, has a longer header and gives nullopt. The
// rest is not looked at, so a result does not mean that the message decodes.
std::optional<MessageType> peekMessageType(std::span<const std::uint8_t> bytes) {
  // A fixarray header followed by a positive fixint: all our messages start that way.
  if (bytes.size() < 2 || (bytes[0] & 0xf0) != 0x90 || bytes[1] > 0x7f) return std::nullopt;
  return static_cast<MessageType>(bytes[1]);
}

std::optional<StreamValues> decodeStreamValues(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string err;
  StreamValues values;
  if (readStreamValues(bytes, err, &values)) return values;
  if (error) *error = err;
  return std::nullopt;
}

// The views stay usable only as long as the caller keeps `bytes`. Clearing instead of replacing
// `entries` lets one vector serve many calls.
bool decodeStreamWrite(std::span<const std::uint8_t> bytes, std::vector<StreamEntryView>& entries, std::string* error) {
  entries.clear();
  std::string err;
  ZoneLease lease;
  msgpack::object top;
  // The final true makes binaries point into `bytes`. Copies in the zone would be gone once the
  // lease ends, leaving the returned views dangling.
  if (unpackOne(bytes, wire::kMaxMessageBytes, err, top, true)) {
    WireReader r(top, &err);
    // Does not return early: the failure is recorded and the outcome is settled by `err` at the
    // end.
    if (static_cast<MessageType>(r.integer("type", 0, 255)) != MessageType::StreamWrite) r.fail("not a stream write");
    r.streamEntryViews("entries", entries);
    r.expectEnd("StreamWrite");
    for (const StreamEntryView& e : entries) {
      std::string why;
      // Unpacks into the same zone as `top`, which the outer lease keeps alive. After the first
      // bad stream the others are skipped. An entry with an empty binary gives "stream empty
      // message".
      if (err.empty() && !readStreamValues(e.values, why, nullptr)) err = "stream " + why;
    }
  }
  // Success is judged by the text alone, so each failure above has to leave one in `err`.
  if (err.empty()) return true;
  // The caller must not see entries of a message that was refused.
  entries.clear();
  if (error) *error = err;
  return false;
}

}  // namespace tb::rooms

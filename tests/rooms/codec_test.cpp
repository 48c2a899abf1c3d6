// The message codec: every message survives a round trip, and malformed input is rejected
// (never crashes, never allocates what a header claims). The fuzz target explores the same.
#include "server/rooms/protocol/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {
namespace {

// Room options with a custom property for each kind of value used in these tests: text, a 64-bit
// integer, a fraction, a bool, and a monostate that stands for no value. The integer is spelled as
// std::int64_t so that it picks that alternative of the property value and not another numeric
// one.
RoomOptions sampleOptions() {
  RoomOptions o;
  o.isVisible = false;
  o.maxPlayers = 20;
  o.customProperties = {
      {"bet", std::string("100")}, {"fin", std::int64_t{1000}}, {"f", 0.25}, {"b", false}, {"gone", std::monostate{}}};
  o.lobbyProperties = {"bet", "fin"};
  o.sharedPlayerKeys = {"Ready", "msg"};
  o.masterRoomKeys = {"bet", "fin", "bot"};
  return o;
}

// Both the round-trip test and the truncation test loop over this list, so a new client message
// gets both checks by gaining an entry here. Entries should be ones the decoder accepts, since the
// round-trip test asserts that each decodes.
std::vector<ClientMessage> clientSamples() {
  // A StreamEntry carries values that are already encoded, so the stream is built first and goes
  // into the message as plain bytes.
  const Bytes stream = encodeStreamValues({1.0f, std::int32_t{-3}, std::string("Bot123")});
  // SetRoomFlags appears twice so that each of its two optionals is absent once and present once;
  // swapping the fields would change the bytes. The StreamWrite entry with id 5 has no bytes at
  // all: decodeClientMessage takes it, although decodeStreamWrite refuses the same thing further
  // down.
  return {msg::Hello{wire::kProtocolVersion, "1.0", "Ann"},
          msg::JoinLobby{},
          msg::LeaveLobby{},
          msg::CreateRoom{"Ann's rooms", sampleOptions()},
          msg::JoinRoom{"123456"},
          msg::JoinOrCreateRoom{"tottleglobal_1", RoomOptions{}},
          msg::LeaveRoom{},
          msg::SetNickName{"NoName"},
          msg::SetRoomProperties{{{"bet", std::int64_t{200}}, {"x", std::monostate{}}}},
          msg::SetRoomFlags{false, std::nullopt},
          msg::SetRoomFlags{std::nullopt, true},
          msg::SetPlayerProperties{3, {{"Ready", std::string("1")}}},
          msg::CloseConnection{2},
          msg::CreateObject{7, "Boom", NetVec3{1, 2, 3}, NetQuat{0, 0, 0, 1}},
          msg::RemoveObject{12},
          msg::StreamWrite{{StreamEntry{4, stream}, StreamEntry{5, {}}}},
          msg::LoadScene{"level"}};
}

// The server's counterpart to clientSamples, looped over by the same two kinds of test. The values
// must stay within what the decoder accepts; the Redirect, for example, needs a host that isn't
// empty and a port it can use.
std::vector<ServerMessage> serverSamples() {
  RoomState room;
  room.name = "r";
  room.maxPlayers = 4;
  room.masterActorNumber = 1;
  room.customProperties = {{"bot", std::int64_t{2}}};
  room.lobbyProperties = {"bot"};
  room.scene = "GameLevel";
  // One list entry with properties and nonzero counts and one with zeros and no properties, so
  // that RoomList is tried with full, blank and, in the second RoomList below, no entries.
  msg::ListedRoom listed{"Ann's rooms", 3, false, true, 2, 5, {{"bet", std::string("100")}}};
  msg::ListedRoom gone{"old", 0, true, true, 0, 0, {}};
  return {msg::Welcome{wire::kProtocolVersion, 12},
          msg::Error{MessageType::StreamWrite, RoomsError::NotOwner, "no"},
          msg::RoomList{true, true, 3, {listed, gone}},
          msg::RoomList{false, false, 0, {}},
          msg::Stats{2},
          msg::RoomJoined{true, 1, 9, room},
          msg::RoomJoinFailed{MessageType::JoinRoom, RoomsError::RoomFull, "full"},
          msg::RoomReady{},
          msg::LeftRoom{true},
          msg::PlayerJoined{2, "Bob", {{"Ready", std::string("0")}}},
          msg::PlayerLeft{2},
          msg::MasterChanged{3},
          msg::RoomPropertiesChanged{1, {{"fin", std::string("2000")}}},
          msg::RoomFlagsChanged{false, true},
          msg::PlayerPropertiesChanged{1, 2, {{"msg", std::string("")}, {"useBoom", std::monostate{}}}},
          msg::NickNameChanged{2, "Bobby"},
          msg::ObjectCreated{5, "PlayerBear", 2, NetVec3{0, 1.25f, -25}, NetQuat{}, 11, encodeStreamValues({0.5f})},
          msg::ObjectRemoved{5},
          msg::StreamRelay{9, {StreamEntry{5, encodeStreamValues({NetVec3{1, 2, 3}})}}},
          msg::SceneLoaded{"level"},
          msg::Redirect{"rooms-2.example.net", 5056}};
}

// Messages are compared through their encoded bytes, so the message types need no equality
// operator. This relies on encode giving the same bytes for the same content, including the order
// in which properties are written.
TEST(CodecTest, EveryClientMessageSurvivesARoundTrip) {
  for (const ClientMessage& m : clientSamples()) {
    const Bytes bytes = encode(m);
    std::string why;
    auto back = decodeClientMessage(bytes, &why);
    // An assertion, not an expectation, because the lines below dereference the result.
    ASSERT_TRUE(back) << "type " << m.index() << ": " << why;
    EXPECT_EQ(back->index(), m.index());
    EXPECT_EQ(encode(*back), bytes) << "type " << m.index();
    EXPECT_EQ(peekMessageType(bytes).has_value(), true);
  }
}

// The same check through decodeServerMessage, which has its own set of accepted types.
TEST(CodecTest, EveryServerMessageSurvivesARoundTrip) {
  for (const ServerMessage& m : serverSamples()) {
    const Bytes bytes = encode(m);
    std::string why;
    auto back = decodeServerMessage(bytes, &why);
    ASSERT_TRUE(back) << "type " << m.index() << ": " << why;
    EXPECT_EQ(back->index(), m.index());
    EXPECT_EQ(encode(*back), bytes) << "type " << m.index();
  }
}

// Stream values are a variant, so the equality check compares the alternative held as well as the
// value: a 0.0f that came back as the integer 0 would fail although the numbers match.
TEST(CodecTest, StreamValuesKeepTheirTypesAndOrder) {
  // The list mixes the easily confused cases: 0.0f beside an integer 0, an empty string beside a
  // filled one, a vector of three floats beside a rotation of four, and the lowest 32-bit integer,
  // whose magnitude has no positive 32-bit counterpart.
  const StreamValues avatar = {1.0f,
                               0.0f,
                               std::int32_t{1234},
                               std::string("hat"),
                               std::string(""),
                               NetVec3{0.5f, 1.25f, -25.0f},
                               NetQuat{0, 0.7071f, 0, 0.7071f},
                               std::int32_t{0},
                               std::int32_t{std::numeric_limits<std::int32_t>::min()},
                               17.5f};
  auto back = decodeStreamValues(encodeStreamValues(avatar));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, avatar);
  EXPECT_TRUE(std::holds_alternative<float>((*back)[1])) << "0.0f stays a float, not an integer";
}

// Arrays, strings and maps state their size up front, so a prefix always lacks something that was
// promised. The loops try each length from 0 up to one byte short of the whole: a 2-byte message
// is cut at 0 and at 1.
TEST(CodecTest, EveryTruncationOfAValidMessageIsRejected) {
  for (const ClientMessage& m : clientSamples()) {
    const Bytes bytes = encode(m);
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(decodeClientMessage(std::span(bytes.data(), n))) << "type " << m.index() << " cut at " << n;
  }
  for (const ServerMessage& m : serverSamples()) {
    const Bytes bytes = encode(m);
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(decodeServerMessage(std::span(bytes.data(), n))) << "type " << m.index() << " cut at " << n;
  }
}

// The first argument is taken by value, so the caller's bytes stay unchanged and concat(valid,
// valid) never inserts a vector into itself.
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fixed corpus of hostile inputs; each must be refused without a crash or a large allocation.
TEST(CodecTest, MalformedCorpusIsRejected) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A message that decodes on its own, so that in the cases built on it only the extra bytes can
  // be the reason for refusal.
  const Bytes valid = encode(ClientMessage{msg::JoinLobby{}});
  // The label is printed when a case fails, as raw bytes alone would not tell which one it was.
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The bytes are MessagePack. A message is an array whose first element is the type number:
  // {0x93, 0x0b, 0x00, 0x80} is an array of 3 holding type 11, actor 0 and an empty map. Size
  // claims are checked against what follows: 0xdb 0x7fffffff announces 2147483647 bytes of text
  // and brings none. The actor beyond 32 bits is 0x100000000, which would turn into 0 if it were
  // cut to 32 bits before the range check. Deep nesting is 200 one-element arrays, each inside the
  // one before.
  const std::vector<Case> corpus = {
      {"empty", {}},
      {"reserved byte", {0xc1}},
      {"not an array", {0x05}},
      {"empty array", {0x90}},
      {"unknown type", {0x91, 0xcc, 0xc8}},
      {"trailing bytes", concat(valid, {0x00})},
      {"two messages", concat(valid, valid)},
      {"array claiming 4G entries", {0xdd, 0xff, 0xff, 0xff, 0xff}},
      {"string claiming 2G bytes", {0x92, 0x05, 0xdb, 0x7f, 0xff, 0xff, 0xff}},
      {"map claiming 1M entries", {0x93, 0x0b, 0x01, 0xdf, 0x00, 0x10, 0x00, 0x00}},
      {"deep nesting", Bytes(200, 0x91)},
      {"name too long", encode(ClientMessage{msg::JoinRoom{std::string(wire::kMaxNameBytes + 1, 'x')}})},
      {"missing field", {0x91, 0x05}},
      {"extra field", {0x93, 0x05, 0xa1, 'r', 0xc0}},
      {"wrong field type", {0x92, 0x05, 0x2a}},
      {"actor zero", {0x93, 0x0b, 0x00, 0x80}},
      {"actor negative", {0x93, 0x0b, 0xff, 0x80}},
      {"actor beyond 32 bits", {0x93, 0x0b, 0xcf, 0, 0, 0, 1, 0, 0, 0, 0, 0x80}},
      {"property key not a string", {0x93, 0x0b, 0x01, 0x81, 0x01, 0x01}},
      {"property key empty", {0x93, 0x0b, 0x01, 0x81, 0xa0, 0x01}},
      {"property value an array", {0x93, 0x0b, 0x01, 0x81, 0xa1, 'k', 0x90}},
      {"property value binary", {0x93, 0x0b, 0x01, 0x81, 0xa1, 'k', 0xc4, 0x00}},
      {"duplicate property key", {0x93, 0x0b, 0x01, 0x82, 0xa1, 'k', 0x01, 0xa1, 'k', 0x02}},
      {"ext value", {0x93, 0x0b, 0x01, 0x81, 0xa1, 'k', 0xd4, 0x01, 0x00}},
      {"NaN position", encode(ClientMessage{msg::CreateObject{1, "Boom", NetVec3{nan, 0, 0}, NetQuat{}}})},
      {"infinite property", {0x92, 0x09, 0x81, 0xa1, 'k', 0xcb, 0x7f, 0xf0, 0, 0, 0, 0, 0, 0}},
      {"rotation of 3 numbers", {0x95, 0x0d, 0x01, 0xa1, 't', 0x93, 0, 0, 0, 0x93, 0, 0, 0}},
      {"stream entry without bytes", {0x92, 0x0f, 0x91, 0x91, 0x01}},
      {"stream bytes as string", {0x92, 0x0f, 0x91, 0x92, 0x01, 0xa1, 'x'}},
      {"oversized message", Bytes(wire::kMaxMessageBytes + 1, 0x90)},
  };
  // Each case goes through both decoders. The server-side decoder may refuse it for its shape or
  // for its type; here only the refusal counts. That call also leaves out the reason argument,
  // which is optional.
  for (const auto& c : corpus) {
    std::string why;
    EXPECT_FALSE(decodeClientMessage(c.bytes, &why)) << c.what;
    // A refusal must also fill in the reason, whichever check caused it.
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(decodeServerMessage(c.bytes)) << c.what;
  }
  // Each side accepts only the other side's messages.
  EXPECT_FALSE(decodeClientMessage(encode(ServerMessage{msg::RoomReady{}})));
  EXPECT_FALSE(decodeServerMessage(encode(ClientMessage{msg::LeaveRoom{}})));
  // Redirects nobody could follow.
  const msg::Redirect unusable[] = {{"", 5055},
                                    {"rooms.example.net", 0},
                                    {"rooms.example.net", 70000},
                                    {std::string(wire::kMaxHostBytes + 1, 'h'), 5055}};
  // Port 70000 is above 65535, the highest a UDP port can be, yet the message field can hold it,
  // so the decoder has to check the range itself and not rely on the type.
  for (const auto& r : unusable) EXPECT_FALSE(decodeServerMessage(encode(ServerMessage{r}))) << r.host << ":" << r.port;
}

// Bad streams shared by two tests: one decodes them directly, the other wraps them in a
// StreamWrite. A stream is one MessagePack array of values. 0xdc 0x00 0x41 claims 65 values
// without bringing any, 0x92 is an array of 2 where a vector has 3, and {0x90, 0x00} is a complete
// empty list followed by a stray byte.
std::vector<std::pair<const char*, Bytes>> malformedStreams() {
  const float inf = std::numeric_limits<float>::infinity();
  return {
      {"not an array", {0x01}},
      {"too many values", Bytes{0xdc, 0x00, 0x41}},
      {"a vector of 2", {0x91, 0x92, 0xca, 0, 0, 0, 0, 0xca, 0, 0, 0, 0}},
      {"a vector of strings", {0x91, 0x93, 0xa0, 0xa0, 0xa0}},
      {"integer beyond 32 bits", {0x91, 0xcf, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"a map", {0x91, 0x80}},
      {"infinite float", encodeStreamValues({inf})},
      {"trailing byte", {0x90, 0x00}},
  };
}

TEST(CodecTest, MalformedStreamsAreRejected) {
  for (const auto& [what, bytes] : malformedStreams()) EXPECT_FALSE(decodeStreamValues(bytes)) << what;
  // One value over the limit, with each value present and well formed, so only the count can get
  // it refused. The shared list covers just the bare header.
  const StreamValues tooMany(wire::kMaxStreamValues + 1, 1.0f);
  EXPECT_FALSE(decodeStreamValues(encodeStreamValues(tooMany)));
}

TEST(CodecTest, TheServersStreamPathChecksEveryValueAndCopiesNone) {
  const Bytes avatar = encodeStreamValues({1.0f, std::int32_t{-3}, std::string("Bot123"), NetVec3{1, 2, 3}});
  const Bytes write = encode(ClientMessage{msg::StreamWrite{{StreamEntry{4, avatar}, StreamEntry{9, avatar}}}});
  // The views point into the message's bytes, so write has to stay alive and unchanged for as long
  // as entries is read.
  std::vector<StreamEntryView> entries;
  ASSERT_TRUE(decodeStreamWrite(write, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].id, 9);
  EXPECT_TRUE(std::equal(entries[0].values.begin(), entries[0].values.end(), avatar.begin(), avatar.end()));
  // Both ends of the view lie inside the message buffer, which shows that nothing was copied; a
  // copy would sit in memory of its own.
  EXPECT_GE(entries[0].values.data(), write.data());
  EXPECT_LE(entries[0].values.data() + entries[0].values.size(), write.data() + write.size());

  // A bad stream anywhere in the message refuses all of it, and so do what the message
  // decoder refuses and other messages.
  auto corpus = malformedStreams();
  // Zero bytes are not an encoded list, not even an empty one, so the stream check refuses what
  // the message decoder lets through.
  corpus.push_back({"empty stream", {}});
  for (const auto& [what, bytes] : corpus) {
    std::string why;
    // The good entry comes first on purpose: by the time the bad one is met, a view may already
    // have been stored, and it must not be left behind.
    const Bytes bad = encode(ClientMessage{msg::StreamWrite{{StreamEntry{4, avatar}, StreamEntry{5, bytes}}}});
    EXPECT_FALSE(decodeStreamWrite(bad, entries, &why)) << what;
    EXPECT_FALSE(why.empty()) << what;
    // A failed call leaves the output empty, so a caller who reuses the vector never sees views
    // from this message or an earlier one.
    EXPECT_TRUE(entries.empty()) << what;
  }
  // In order: text where bytes belong, an entry with no bytes field, a valid message of another
  // type, and a message one byte over the size limit.
  const Bytes others[] = {{0x92, 0x0f, 0x91, 0x92, 0x01, 0xa1, 'x'},
                          {0x92, 0x0f, 0x91, 0x91, 0x01},
                          encode(ClientMessage{msg::LeaveRoom{}}),
                          Bytes(wire::kMaxMessageBytes + 1, 0x90)};
  for (const Bytes& bytes : others) EXPECT_FALSE(decodeStreamWrite(bytes, entries));
}

}  // namespace
}  // namespace tb::rooms

// The battle's shared names and value forms: what every client reads from what another wrote.
#include <gtest/gtest.h>

#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/protocol/battle_streams.h"
#include "server/rooms/protocol/codec.h"

namespace tb::battle {
namespace {

// Pins down how battle values are written and read back: properties through readInt, readText,
// readFloat and holds, the options for the two kinds of room, and the streams for avatars, bots
// and poses. A number may arrive as an integer, a whole double or text, so the readers must agree
// across forms and give nullopt for what is no number. Streams are positional: encode lays the
// fields out in a fixed order, and a decoder refuses a list whose count or kinds do not match.
TEST(BattleProtocolTest, NumbersReadTheSameInEitherFormAndNothingElseReadsAsANumber) {
  struct Case {
    const char* what;
    PropertyValue stored;
    std::optional<int> expected;
  };
  // The whole text has to be one int: a leading space, a trailing letter or a fraction gives
  // nullopt, not a partial result such as 100 out of 100m. 99999999999 is past 2147483647, so it
  // is refused rather than wrapped.
  const Case cases[] = {
      {"integer", std::int64_t{1000}, 1000},
      {"decimal text", std::string("1000"), 1000},
      {"negative text", std::string("-25"), -25},
      {"whole double", 200.0, 200},
      {"text with a space", std::string(" 100"), std::nullopt},
      {"text with a tail", std::string("100m"), std::nullopt},
      {"a fraction", std::string("1.5"), std::nullopt},
      {"empty text", std::string(""), std::nullopt},
      {"beyond an int", std::string("99999999999"), std::nullopt},
      {"a flag", true, std::nullopt},
  };
  for (const Case& c : cases) {
    const Properties props{{"bet", c.stored}};
    EXPECT_EQ(readInt(props, "bet"), c.expected) << c.what;
  }
  EXPECT_EQ(readInt(Properties{}, "bet"), std::nullopt) << "absent";
  EXPECT_EQ(readText(Properties{{"fin", std::int64_t{1000}}}, "fin"), "1000");
  EXPECT_TRUE(holds(Properties{{"Ready", std::string("1")}}, "Ready", "1"));
  EXPECT_FALSE(holds(Properties{{"Ready", std::int64_t{1}}}, "Ready", "0"));
}

TEST(BattleProtocolTest, FloatsTravelInTheirShortestTextAndReadBack) {
  for (float v : {0.0f, -25.0f, 12.5f, 975.123f, -0.0f}) {
    const std::string t = floatText(v);
    // -0.0f == 0.0f is true, so both zeros expect plain 0, in line with floatText writing -0.0f as
    // 0.
    EXPECT_EQ(readFloat(Properties{{"DieLoc", t}}, "DieLoc"), v == 0.0f ? 0.0f : v) << t;
  }
  EXPECT_EQ(floatText(-25.0f), "-25");
  EXPECT_EQ(floatText(12.5f), "12.5");
  EXPECT_EQ(floatText(-0.0f), "0");
  EXPECT_EQ(readFloat(Properties{{"DieLoc", std::string("nan")}}, "DieLoc"), std::nullopt);
}

TEST(BattleProtocolTest, BattleAndFallbackRoomsShareTheirKeyRules) {
  const RoomOptions room = battleRoomOptions(5, true, "100", "1000");
  const RoomOptions fallback = fallbackRoomOptions();
  for (const RoomOptions* o : {&room, &fallback}) {
    EXPECT_EQ(o->sharedPlayerKeys, (std::vector<std::string>{"Ready", "msg", "useBoom", "waitBoom"}));
    EXPECT_EQ(o->masterRoomKeys, (std::vector<std::string>{"bet", "fin", "bot"}));
    EXPECT_TRUE(o->isOpen);
  }
  EXPECT_FALSE(room.isVisible) << "a private room is never listed";
  EXPECT_EQ(room.maxPlayers, 5);
  EXPECT_EQ(readText(room.customProperties, "bet"), "100");
  // The call above passes no bot count. An absent key would read as nullopt, so 0 shows that the
  // key is there from the start.
  EXPECT_EQ(readInt(room.customProperties, "bot"), 0);
  EXPECT_EQ(room.lobbyProperties, (std::vector<std::string>{"bet", "fin", "bot"}));
  EXPECT_TRUE(fallback.isVisible);
  EXPECT_EQ(fallback.maxPlayers, 20);
  EXPECT_TRUE(fallback.customProperties.empty());
}

TEST(BattleProtocolTest, StreamsCrossTheWireFieldByField) {
  AvatarState avatar;
  avatar.run = 1;
  avatar.score = 412;
  avatar.Hat = "Cap";
  avatar.Back = "Bag2";
  avatar.dieLoc = 87.5f;
  avatar.position = {1.1f, 1.25f, 300.0f};
  avatar.rotation = {0, 0.7071f, 0, 0.7071f};
  avatar.username = "Ann (2)";
  avatar.skin = 3;
  avatar.tired = 0.4f;
  avatar.speed = 42.0f;
  const StreamValues wire = encode(avatar);
  ASSERT_EQ(wire.size(), 23u);
  // Indexes count from 0, so field 7 sits at 6. Moving a field in encode fails here, even where
  // decodeAvatar moved with it and the round trip still passed.
  EXPECT_EQ(std::get<std::int32_t>(wire[6]), 412) << "score is field 7";
  EXPECT_EQ(std::get<std::string>(wire[13]), "Ann (2)") << "username is field 14";
  EXPECT_EQ(decodeAvatar(rooms::decodeStreamValues(rooms::encodeStreamValues(wire)).value()), avatar);

  BotState bot;
  bot.left = 1;
  bot.username = "Bot123";
  bot.position = {2.2f, 1.25f, -25.0f};
  bot.skin = 1;
  bot.diePos = 1;
  ASSERT_EQ(encode(bot).size(), 18u);
  EXPECT_EQ(decodeBot(encode(bot)), bot);
  const PoseState pose{{0, 1.7f, 200}, {}};
  EXPECT_EQ(decodePose(encode(pose)), pose);
}

TEST(BattleProtocolTest, AStreamOfTheWrongShapeIsIgnored) {
  // A full avatar has 23 values, so the bad lists hold 22, 24, and 23 with one of the wrong type.
  const StreamValues avatar = encode(AvatarState{});
  StreamValues shorter(avatar.begin(), avatar.end() - 1);
  StreamValues longer = avatar;
  longer.resize(longer.size() + 1);  // one float too many
  StreamValues wrongKind = avatar;
  wrongKind[6] = 1.0f;  // score sent as a float
  for (const StreamValues* bad : {&shorter, &longer, &wrongKind}) EXPECT_EQ(decodeAvatar(*bad), std::nullopt);
  // 23 values against a bot's 18.
  EXPECT_EQ(decodeBot(avatar), std::nullopt) << "an avatar's stream is no bot's";
  EXPECT_EQ(decodePose(StreamValues{}), std::nullopt);
}

}  // namespace
}  // namespace tb::battle

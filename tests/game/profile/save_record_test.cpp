// The save record as the cloud glue builds it from the profile, and the records it refuses.
#include "profile/save_record.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace tb::testing {
namespace {

// Runs on the profile stage, where the profile goes out through the cloud glue and comes back
// through save_record::parse.
class SaveRecordTest : public ProfileFixture {};

TEST_F(SaveRecordTest, BuiltFromTheProfileFieldByFieldWithItemAndSkinEntries) {
  prefs().setString("username", "Zoë");
  const Profile p = profile();
  p.setUserInt("_MultiScore", 321);
  p.setUserInt("_BearMaterial", 3);
  p.setUserInt("_coinAmount", 1500);
  p.setUserString("_hatUse", "Crown");  // no bag key: written as "0"
  p.setUserInt("_Plester", 1);
  p.setUserInt("_Vitamin", 2);
  p.setUserInt("_Jamu", 3);
  p.setUserFloat("_Records100", 12.5f);
  p.setUserFloat("_Records42000", 9000.25f);
  p.setUserInt("_Tape", 4);
  p.setUserInt("_Crown", 1);
  p.setUserInt("_Cap", 0);  // taken off: still written
  p.setUserInt("_skin_Polar", 1);
  p.setUserInt("_skin_Panda", 1);
  openStage();
  // The clock is fixed so that the date field can be compared as exact text, with each part padded
  // to two digits.
  world().clock().setManual(WallClock::fromDateTime({2024, 5, 6, 7, 8, 9}));

  glue().SaveDataAll();

  // After the date and name come the fixed fields up to index 18, then the entries as name$value.
  // Vitamin is written twice, as the 2 in field 8 and as an entry, while the values of _Plester
  // and _Jamu appear only in the fixed part. Item entries come before skin entries.
  const std::string expected =
      "2024-05-06 07:08:09#Zoë#321#3#1500#Crown#0#1#2#3#12.5#0#0#0#0#0#0#9000.25#0#"
      "Cap$0#Crown$1#Tape$4#Vitamin$2#skin_Polar$1#skin_Panda$1#";
  EXPECT_EQ(CloudVariables::Highscore, expected);
  EXPECT_EQ(prefs().getString("tottleSave"), expected) << "signed out: kept locally";
  EXPECT_EQ(prefs().getString("Zoë_datesave"), "2024-05-06 07:08:09");
  std::string why;
  // Reading the text back proves that writer and parser agree: records[0] is field 10, so
  // records[7] is field 17, where 9000.25 stands.
  const auto parsed = save_record::parse(expected, why);
  ASSERT_TRUE(parsed) << why;
  EXPECT_EQ(parsed->userName, "Zoë");
  EXPECT_FLOAT_EQ(parsed->records[7], 9000.25f);
  ASSERT_EQ(parsed->entries.size(), 6u);
  EXPECT_EQ(parsed->entries[5].name, "skin_Panda");
}

TEST_F(SaveRecordTest, AProfileWithoutAUserNameIsNamedNoname) {
  openStage();
  prefs().deleteKey("username");  // the guest name the glue gave on creation
  glue().SaveDataAll();
  // The date takes 19 characters, so offset 19 is the first separator, and eight characters cover
  // the name with a separator on both sides.
  EXPECT_EQ(CloudVariables::Highscore.substr(19, 8), "#noname#");
}

TEST_F(SaveRecordTest, TheDefaultRecordIsNicknameAndSeventeenZeros) {
  const std::string r = save_record::defaultRecord({2024, 1, 2, 3, 4, 5});
  EXPECT_EQ(r, "2024-01-02 03:04:05#nickname#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#");
  std::string why;
  EXPECT_TRUE(save_record::parse(r, why)) << why;
}

TEST(SaveRecordParse, RefusesEveryMalformedRecordWithAReason) {
  // Each bad case changes or extends this record in one place. Reasons count fields from 0, so the
  // broken coins are field 4 and the broken first record is field 10.
  const std::string good = "2024-01-02 03:04:05#Bear#10#0#500#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#";
  const std::pair<std::string, std::string> cases[] = {
      {"2024-01-02 03:04:05#Bear#10#0#500#", "fewer than"},
      {"yesterday#Bear#10#0#500#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#", "not a date"},
      {"2024-13-02 03:04:05#Bear#10#0#500#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#", "not a date"},
      {"02/01/2024 03:04:05#Bear#10#0#500#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#", "not a date"},
      {"2024-01-02 03:04:05#Bear#10#0#5x0#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#", "field 4"},
      {"2024-01-02 03:04:05#Bear#10#0#500#0#0#0#0#0#abc#0#0#0#0#0#0#0#0#", "field 10"},
      {good + "$5#", "name$value"},
      {good + "Tape$#", "name$value"},
      {good + "Tape#", "name$value"},
      {good + "Tape$1$2#", "name$value"},
      {"2024-01-02 03:04:05#Zo\xeb#10#0#500#0#0#0#0#0#1.5#0#0#0#0#0#0#0#0#", "UTF-8"},
  };
  std::string why;
  // The base record must pass first, or the refusals below could come from something other than
  // the change under test.
  ASSERT_TRUE(save_record::parse(good, why)) << why;
  for (const auto& [text, reason] : cases) {
    // Cleared for each case, so that a reason left by the one before cannot satisfy the search.
    why.clear();
    EXPECT_FALSE(save_record::parse(text, why)) << text;
    EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
  }
}

}  // namespace
}  // namespace tb::testing

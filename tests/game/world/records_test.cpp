// Distance records: the time formats, new and slower records, the milestones of a run with
// their coin bonus and signs, the start-point buttons, the banners and resetRecord's 30 presses.
#include "game/world/world_fixture.h"
#include "platform/render/text_label_3d.h"
#include "platform/services/game_service_ids.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/catchme.h"
#include "world/enemy_detection.h"
#include "world/spawn_bonus.h"
#include "world/world_support.h"

namespace tb::testing {
namespace {

// Checks the distance records by seeding preferences, driving the game and reading back what was
// stored, paid and shown. Times go in through per-user preferences, where 0 stands for no record,
// and come out as labels, button states, signs under the bear and coins. Tests of the start screen
// seed first and then call openScene; tests of a run call begin, and whatever they seed has to be
// in place before it. Seeded values outlive begin, so loops over cases set them again or compare
// differences. The format checks need no scene.
class RecordsTest : public WorldFixture {
 protected:
  // Looked up on each call and dereferenced unchecked, so a scene holding the component must be
  // open first.
  personalRecords& records() { return *world().findObjectOfType<personalRecords>(); }
  void begin() {
    startRun();
    clearTrack();
    quiet<catchme, EnemyDetection, SpawnBonus>();
  }
  std::string text(const Ref<GameObject>& o) { return o->getComponent<Text>()->text; }
  std::string caption(const Ref<GameObject>& button) { return button->find("Text")->getComponent<Text>()->text; }
  float record(int metres) { return prefs().getFloat(userKey("_Records" + std::to_string(metres))); }
  void setRecord(int metres, float seconds) { prefs().setFloat(userKey("_Records" + std::to_string(metres)), seconds); }
  // Null when the bear has no such child, which the tests use to tell that no sign was put up.
  GameObject* signOnBear(const char* name) { return bear().gameObject().find(name); }
};

TEST(RecordFormats, TimeSpansAndTheRunTimer) {
  using namespace world_support;
  EXPECT_EQ(recordLabel(0.0f), "-");
  EXPECT_EQ(formatTimeSpan(75.0f), "00:01:15");
  // The fraction is dropped, not rounded: 75.9 s still reads as 75 s.
  EXPECT_EQ(formatTimeSpan(75.9f), "00:01:15");
  // 86399 s, the last second before a day field appears in front.
  EXPECT_EQ(formatTimeSpan(3600.0f * 23.0f + 59.0f * 60.0f + 59.0f), "23:59:59");
  EXPECT_EQ(formatTimeSpan(86400.0f + 5.0f), "1.00:00:05");
  EXPECT_EQ(formatRunTimer(3700.0f), "01:01:40");
  EXPECT_EQ(formatRunTimer(3.0f * 3600.0f + 2.0f * 60.0f + 5.0f), "03:02:05");
  // Unlike the time span, the run timer has no day field; its hours simply grow to three digits.
  EXPECT_EQ(formatRunTimer(100.0f * 3600.0f), "100:00:00");
}

TEST_F(RecordsTest, TableShowsTheStoredTimes) {
  setRecord(100, 75.0f);
  prefs().setInt(userKey(suffix::newScore), 523);
  openScene();
  EXPECT_EQ(text(records().Records100), "00:01:15");
  EXPECT_EQ(text(records().Records500), "-");
  EXPECT_EQ(text(records().FartestDistance), "523 M");
  seconds(1.1f);
  EXPECT_EQ(world().find("Canvas/Score")->getComponent<Text>()->text, "523 m");
}

TEST_F(RecordsTest, OnlyAFasterOrFirstTimeIsARecord) {
  struct Case {
    const char* what;
    float stored;
    bool record;
  };
  // Each stored time meets a run of 30 s: 20 beats it, 40 loses to it, and 0 counts as no record
  // rather than as an unbeatable time.
  const Case cases[] = {{"first time", 0.0f, true}, {"slower", 20.0f, false}, {"faster", 40.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setRecord(500, c.stored);
    services().gameServices.setSignedIn(true);
    begin();
    // Coins and reports may carry over from the case before, so only the differences are compared.
    const int before = coins();
    const int reports = services().gameServices.reports(GameServiceIds::achievement_record_breaker);
    // The time is set by hand and procRecord called directly, so the outcome doesn't depend on how
    // long the run really took.
    records().timerRun = 30.0f;
    records().timeText = "00:00:30";
    records().procRecord("Records500", "500m");
    frames(1);
    EXPECT_EQ(coins() - before, c.record ? 50 : 0);
    EXPECT_FLOAT_EQ(record(500), c.record ? 30.0f : c.stored);
    EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_record_breaker) - reports, c.record ? 1 : 0);
    GameObject* sign = signOnBear("NewRecordSign");
    ASSERT_EQ(sign != nullptr, c.record);
    if (!sign) continue;
    EXPECT_EQ(sign->find("energy/TextRecord")->getComponent<TextLabel3D>()->text, "500m");
    EXPECT_EQ(sign->find("energy/TextDur")->getComponent<TextLabel3D>()->text, "00:00:30");
    // The raw pointer can't be used once the sign is destroyed; the Ref can still be asked, and
    // turns false.
    const Ref<GameObject> ref = sign->ref();
    seconds(2.1f);
    EXPECT_FALSE(ref);
  }
}

TEST_F(RecordsTest, MilestonesOfARunAreTimedAndPaidOnce) {
  begin();
  seconds(12.0f);
  const int before = coins();
  moveTo(100.0f);
  seconds(1.1f);  // the records tick once a second
  // The timer runs on after the record is stored, so the two may differ by the part of the wait
  // that follows the tick.
  EXPECT_NEAR(record(100), records().timerRun, 1.5f);
  EXPECT_GT(record(100), 12.0f);
  EXPECT_EQ(coins() - before, 50);
  EXPECT_TRUE(records().DoRecord100);
  // Still past 100 m, and the wait spans at least two more ticks, each of which could pay again if
  // the milestone weren't remembered.
  moveTo(101.0f);
  seconds(2.1f);
  EXPECT_EQ(coins() - before, 50) << "once per scene load";
  // Eight characters is the hh:mm:ss form, as in 00:00:13.
  EXPECT_EQ(records().timeText.size(), 8u);
}

TEST_F(RecordsTest, FirstKilometreShowsTheForestSignFiveSecondsLaterOncePerPlayer) {
  // The second pass begins a new run with the preferences of the first, so the milestone counts
  // again but the sign stays away.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    begin();
    moveTo(1000.0f);
    seconds(1.1f);
    EXPECT_TRUE(records().DoRecord1000);
    // The five seconds run from the tick that noticed the kilometre, not from the move: 5.1 s
    // after the move is still too early, 6.3 s is late enough.
    seconds(4.0f);
    EXPECT_EQ(signOnBear("SceneryUnlockedSign"), nullptr);
    seconds(1.2f);
    GameObject* sign = signOnBear("SceneryUnlockedSign");
    EXPECT_EQ(sign != nullptr, time == 1);
    if (sign) {
      EXPECT_EQ(sign->find("energy")->getComponent<Image>()->sprite, records().sceneForestIcon);
    }
    // This key is put together by hand from the stored username and has no underscore before
    // Records, unlike the one record() uses.
    EXPECT_NE(prefs().getFloat(prefs().getString(keys::username) + "Records1000"), 0.0f);
  }
}

TEST_F(RecordsTest, StartPointButtonsUnlockWithTheirRecord) {
  setRecord(1000, 250.0f);
  openScene();
  const Ref<GameObject> unlocked = records().Button1000, locked = records().Button3000;
  EXPECT_TRUE(unlocked->getComponent<Button>()->interactable);
  EXPECT_FALSE(unlocked->find("lock")->activeSelf());
  EXPECT_TRUE(unlocked->find("back")->activeSelf());
  EXPECT_EQ(caption(unlocked), "forest");
  EXPECT_FALSE(locked->getComponent<Button>()->interactable);
  EXPECT_TRUE(locked->find("lock")->activeSelf());
  EXPECT_EQ(caption(locked), "run 3km");
  EXPECT_EQ(caption(records().Button42000), "run 42km");
  EXPECT_FALSE(unlocked->find("back/Badge")->activeSelf()) << "the distance waits while the name shows";
  // While the start-point panel is up, unlocked buttons lose their scenery name.
  seconds(1.1f);
  EXPECT_EQ(caption(unlocked), "");
  EXPECT_TRUE(unlocked->find("back/Badge")->activeSelf());
  EXPECT_EQ(caption(locked), "run 3km");
}

// An unlocked start point loses its caption, so its card says how far it starts; a locked one's
// caption keeps clear of its lock.
TEST_F(RecordsTest, StartPointButtonsSayHowFarTheyStart) {
  setRecord(1000, 250.0f);
  setRecord(3000, 900.0f);
  openScene();
  seconds(1.1f);
  struct Case {
    Ref<GameObject> button;
    bool unlocked;
    const char* badge;
  };
  const Case cases[] = {{records().Button1000, true, "1 km"},    {records().Button3000, true, "3 km"},
                        {records().Button5000, false, "5 km"},   {records().Button10000, false, "10 km"},
                        {records().Button21000, false, "21 km"}, {records().Button42000, false, "42 km"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badge);
    GameObject* back = c.button->find("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->activeInHierarchy(), c.unlocked);
    // The distance is filled in on locked cards too, although their badge is hidden.
    EXPECT_EQ(back->find("Badge/Distance")->getComponent<Text>()->text, c.badge);
    EXPECT_EQ(back->find("Badge")->activeInHierarchy(), c.unlocked);
    EXPECT_EQ(caption(c.button).empty(), c.unlocked);
    const Rect text = c.button->find("Text")->getComponent<RectTransform>()->screenRect();
    const Rect lock = c.button->find("lock")->getComponent<RectTransform>()->screenRect();
    // A lock without width would make the comparison below say nothing about the layout.
    ASSERT_GT(lock.width, 0.0f);
    EXPECT_LT(text.x + text.width, lock.x) << "the caption ends before the lock";
  }
}

TEST_F(RecordsTest, TwentyOneKilometreButtonStartsAtTwentyThousandTwenty) {
  // The record unlocks the button, without which the press below would not be accepted.
  setRecord(21000, 3600.0f);
  openScene();
  ASSERT_TRUE(records().Button21000->getComponent<Button>()->invoke());
  EXPECT_FLOAT_EQ(bear().transform().position().z, 20020.0f);
  EXPECT_FLOAT_EQ(bear().startKm, 20020.0f);
  ASSERT_EQ(generator().go.size(), 3u);
  // Three tiles of 24 m from 19996 end at 20068; the first starts 24 m behind the bear at 20020.
  EXPECT_NEAR(generator().LastTileLocation.z, 19996.0f + 3 * 24.0f, 0.1f) << "the track rebuilt from 19 996";
}

TEST_F(RecordsTest, PlainStartGoesThroughStartPlayToo) {
  openScene();
  ASSERT_TRUE(world().find("Canvas/StartPointPanel/StartButton")->getComponent<Button>()->invoke());
  EXPECT_EQ(generator().go.size(), 3u) << "the track is laid at once, not a second later";
  EXPECT_GT(bear().startcount, 0.0f);
}

TEST_F(RecordsTest, ThirtyPressesClearTheRecords) {
  setRecord(100, 10.0f);
  setRecord(42000, 9000.0f);
  openScene();
  // The 29th press must leave everything alone; the 30th clears the shortest and the longest
  // distance alike and puts the counter back to 0.
  for (int i = 0; i < 29; ++i) records().resetRecord();
  EXPECT_FLOAT_EQ(record(100), 10.0f);
  records().resetRecord();
  EXPECT_EQ(records().cn, 0);
  EXPECT_FLOAT_EQ(record(100), 0.0f);
  EXPECT_FLOAT_EQ(record(42000), 0.0f);
}

TEST_F(RecordsTest, BannerNamesTheNextGoal) {
  struct Case {
    std::vector<int> held;
    const char* banner;
  };
  // The banner names the shortest distance without a record: with 100, 500 and 1000 held, that is
  // 3 km.
  const Case cases[] = {{{}, "Reach 100 m"},
                        {{100}, "Reach 500 m"},
                        {{100, 500, 1000}, "Reach 3 km"},
                        {{100, 500, 1000, 3000, 5000, 10000}, "Reach 21 km"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    // Wipes what the case before stored, since any time other than 0 counts as held.
    for (int m : {100, 500, 1000, 3000, 5000, 10000, 21000}) setRecord(m, 0.0f);
    for (int m : c.held) setRecord(m, 100.0f);
    begin();
    // Short of 100 m, so the run itself sets no record that would move the goal on.
    moveTo(5.0f);
    seconds(1.1f);
    EXPECT_EQ(text(records().QuestText), c.banner);
  }
}

TEST_F(RecordsTest, FallKeepsTheLongestRun) {
  // A short stored time that the run of about 8 s has to beat.
  prefs().setFloat(userKey(suffix::longestDuration), 5.0f);
  begin();
  moveTo(60.0f);
  seconds(8.0f);
  // Sets the fall directly, with no obstacle needed; the wait after it gives the records time to
  // notice.
  bear().slipTime = 1;
  seconds(1.2f);
  EXPECT_TRUE(records().showed);
  EXPECT_GT(prefs().getFloat(userKey(suffix::longestDuration)), 5.0f);
  // The exact length of the run isn't known here, so the label is compared with the stored value
  // put through the same format.
  EXPECT_EQ(text(records().longestDur),
            world_support::formatTimeSpan(prefs().getFloat(userKey(suffix::longestDuration))));
}

}  // namespace
}  // namespace tb::testing

// Jump prompts of an obstacle (pressed in time, missed, the first-encounter and first-miss hints)
// and the obstacle spawner (look-ahead, standing animals, the first-jump lesson).
#include "game/world/world_fixture.h"
#include "platform/core/log.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/in_game_tutorial.h"
#include "world/catchme.h"
#include "world/enemy_crossing.h"
#include "world/enemy_detection.h"
#include "world/obstacle_trigger.h"
#include "world/obstacles_generator.h"
#include "world/spawn_bonus.h"
#include "world/touch_button_script.h"

namespace tb::testing {
namespace {

// Each test sets up one obstacle scene on a cleared track: begin() starts the run and quiets the
// scripts that would interfere, and promptsUp() copies the obstacle template in front of the bear
// until the wanted number of buttons appears. The test then presses prompts or lets time pass, and
// reads the outcome from the trigger, the bear and the objects in the world. A test that wants a
// hint sets its preference to 0 before begin(), because SetUp() marks both as seen.
class ObstacleTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Closing a hint stores 1, so by default no hint panel opens over a test and a single prompt
    // gets its normal 2 s instead of the 60 s of a first encounter.
    prefs().setInt(keys::firstJump, 1);
    prefs().setInt(keys::firstHitCross, 1);
  }
  void begin() {
    startRun();
    clearTrack();
    quiet<SpawnBonus, catchme>();
  }
  // Looked up anew on each call, so tests that call begin() in a loop don't keep a reference from
  // an earlier run.
  EnemyDetection& spawner() { return *world().findObjectOfType<EnemyDetection>(); }

  // The prompt object in front of the bear, once its prompts are up with `wanted` buttons.
  obstacleTrigger& promptsUp(int wanted) {
    // The test can't ask the template for a number of buttons, so it makes fresh copies until one
    // matches, at most 30 times.
    for (int attempt = 0; attempt < 30; ++attempt) {
      GameObject& o = copyAt(spawner().obstacleTemplate, bear().transform().position() + Vec3(0.0f, 0.0f, 1.0f));
      frames(1);
      auto& t = *o.getComponent<obstacleTrigger>();
      if (t.Enter && t.buttonCount == wanted) return t;
      // A copy with the wrong number takes its prompts and blocking layer with it, otherwise later
      // count() and press checks would meet leftovers. Each reference is tested first because it
      // may be empty, such as the second prompt of a one-button obstacle.
      for (Ref<GameObject>* r : {&t.touchContainer, &t.touchContainer2, &t.touchBlockCont})
        if (*r) world().destroy(**r);
      world().destroy(o);
      frames(1);
    }
    // The ASSERT macros need a void function, so this records the failure without leaving and
    // still has to return a reference.
    ADD_FAILURE() << "never got " << wanted << " prompts";
    return *world().findObjectOfType<obstacleTrigger>();
  }
  // Returns void because ASSERT_TRUE requires it. A failed assertion leaves only this helper, and
  // the calling test goes on.
  static void press(const Ref<GameObject>& prompt) { ASSERT_TRUE(prompt->getComponent<Button>()->invoke()); }
  // The fill is the share of the prompt time already used, from 0 to 1: after 1.9 s of 2 s it
  // reads 0.95.
  static float ring(const Ref<GameObject>& prompt) {
    return prompt->find("Image/Fill")->getComponent<Image>()->fillAmount();
  }
  // Matches the exact name and skips objects that are marked destroyed but still visited by the
  // walk.
  int count(const std::string& name) {
    int n = 0;
    world().forEachObject([&](GameObject& o) { n += o.name() == name && !o.isDestroyed(); }, false);
    return n;
  }
};

TEST_F(ObstacleTest, OnePromptPressedInTimeJumpsAndPraises) {
  begin();
  obstacleTrigger& o = promptsUp(1);
  // A Ref turns false once its object is destroyed, so it can be tested at the end, when the plain
  // reference `o` may no longer be used.
  const Ref<GameObject> self = o.gameObject().ref();
  EXPECT_EQ(bear().speedContainer, 0.0f);
  EXPECT_TRUE(bear().canJump);
  EXPECT_NEAR(o.maxSlowDownLenght, 2.0f, 1e-4f);
  const Ref<GameObject> prompt = o.touchContainer;
  EXPECT_NEAR(ring(prompt), 0.0f, 0.02f) << "empty when it appears";
  EXPECT_EQ(count("TouchBlock"), 1);
  // On the left half of the screen, around its middle.
  const Vec2 at = prompt->getComponent<RectTransform>()->screenRect().center();
  // On the 720 by 1280 screen the centre must lie at x from 100 up to 260 and y from 590 up to
  // 960.
  EXPECT_GE(at.x, 100.0f);
  EXPECT_LT(at.x, 720.0f / 2 - 100.0f);
  EXPECT_GE(at.y, 1280.0f / 2 - 50.0f);
  EXPECT_LT(at.y, 1280.0f / 4 + 1280.0f / 2);

  // Leaves 0.1 s of the 2 s, so the press still counts although the ring is almost full.
  seconds(1.9f);
  EXPECT_NEAR(ring(prompt), 0.95f, 0.02f);
  press(prompt);
  frames(1);
  EXPECT_FALSE(o.Enter);
  EXPECT_TRUE(bear().isJumps) << "the scripted jump runs";
  EXPECT_FALSE(bear().canJump);
  EXPECT_EQ(count("TouchBlock"), 0);
  seconds(0.15f);
  EXPECT_FALSE(prompt) << "the pressed prompt goes 0.1 s later";

  // The praise pops up a second later, once the bear is back on the ground.
  Ref<GameObject> sign;
  // Polling stops in the frame the sign appears, so the ground check and the sign's 2.1 s are
  // measured from there. The limit of 240 frames ends the loop if no praise comes.
  for (int i = 0; i < 240 && !sign; ++i) {
    frames(1);
    if (GameObject* s = bear().gameObject().find("JumpInfo")) sign = s->ref();
  }
  ASSERT_TRUE(sign);
  EXPECT_LE(bear().transform().position().y, TouchControl::kGroundHeight + 1e-4f);
  const std::string text = sign->find("energy/New Text")->getComponent<TextLabel3D>()->text;
  EXPECT_TRUE(text == "Good!" || text == "Nice!" || text == "Perfect!" || text == "Awesome!" || text == "Wow!") << text;
  // The praise comes about 1 s after the jump, so this reaches roughly 3.1 s, when the obstacle
  // must still exist. The further second below passes the 4 s mark.
  seconds(2.1f);
  EXPECT_FALSE(sign);
  EXPECT_TRUE(self);
  seconds(1.0f);
  EXPECT_FALSE(self) << "the obstacle goes 4 s after the jump";
}

TEST_F(ObstacleTest, TwoPromptsWithOnePressedAreMissed) {
  begin();
  obstacleTrigger& o = promptsUp(2);
  EXPECT_NEAR(o.maxSlowDownLenght, 2.5f, 1e-4f) << "a second prompt adds half a second";
  const Ref<GameObject> first = o.touchContainer, second = o.touchContainer2;
  const Vec2 right = second->getComponent<RectTransform>()->screenRect().center();
  // The second prompt mirrors the first on the right half: x from 460 up to 620.
  EXPECT_GE(right.x, 720.0f / 2 + 100.0f);
  EXPECT_LT(right.x, 720.0f - 100.0f);
  press(first);
  seconds(0.2f);
  EXPECT_FALSE(first);
  // One press of two is counted but does not clear the obstacle, so the time keeps running.
  EXPECT_EQ(o.countTouch, 1);
  // With the 0.2 s above, 2.2 s of 2.5 s have passed, a fill of 0.88. The next 0.3 s brings the
  // total to the full 2.5 s and the miss.
  seconds(2.0f);
  EXPECT_TRUE(o.Enter);
  EXPECT_NEAR(ring(second), 2.2f / 2.5f, 0.02f) << "nearly full just before time-up";
  seconds(0.3f);
  EXPECT_FALSE(o.Enter);
  EXPECT_FALSE(second);
  EXPECT_EQ(count("TouchBlock"), 0);
  EXPECT_NEAR(bear().speedContainer, 80.0f, 3.0f) << "runs on at high speed into the obstacle";
  EXPECT_TRUE(bear().isJumps) << "the scripted stumble runs";
  // The half-finished count is reset by the miss and does not carry over.
  EXPECT_EQ(o.countTouch, 0);
}

TEST_F(ObstacleTest, FirstEverObstacleGivesSixtySecondsAndTheHint) {
  prefs().setInt(keys::firstJump, 0);
  begin();
  obstacleTrigger& o = promptsUp(1);
  EXPECT_NEAR(o.maxSlowDownLenght, 60.0f, 1e-3f);
  // The two waits bracket the delay of the hint: absent at 0.4 s, open by 0.6 s after the prompts.
  seconds(0.4f);
  EXPECT_EQ(count("InGameTutorialPanel"), 0);
  seconds(0.2f);
  GameObject* panel = world().find("Canvas/InGameTutorialPanel");
  ASSERT_NE(panel, nullptr);
  // Index 1 is the first-jump hint and index 2 the one for the first miss.
  EXPECT_EQ(panel->getComponent<inGameTutorial>()->index, 1);
  EXPECT_NE(panel->find("Image/Text")->getComponent<Text>()->text.find("blocking the way"), std::string::npos);
  EXPECT_GE(count("TouchBlock"), 2) << "the prompts' layer and the hint's";
  seconds(30.0f);
  EXPECT_TRUE(o.Enter) << "still time to press";
}

TEST_F(ObstacleTest, FirstMissShowsThePotionHint) {
  prefs().setInt(keys::firstHitCross, 0);
  begin();
  promptsUp(1);
  // Just past the 2 s of a single prompt, so the miss has happened but its hint is not open yet.
  // It must be there 0.5 s later, at 2.6 s.
  seconds(2.1f);
  EXPECT_EQ(count("InGameTutorialPanel"), 0);
  seconds(0.5f);
  GameObject* panel = world().find("Canvas/InGameTutorialPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getComponent<inGameTutorial>()->index, 2);
  EXPECT_NE(panel->find("Image/Text")->getComponent<Text>()->text.find("potions"), std::string::npos);
}

// One hint panel at a time: a second obstacle while the first-jump hint is open asks for no second
// copy; the first miss waits for its turn and opens once the open hint is closed, with its own
// blocking layer.
TEST_F(ObstacleTest, HintsTakeTurnsAndNeverOpenTwice) {
  prefs().setInt(keys::firstJump, 0);
  prefs().setInt(keys::firstHitCross, 0);
  begin();
  obstacleTrigger& first = promptsUp(1);
  seconds(0.6f);
  ASSERT_EQ(count("InGameTutorialPanel"), 1);
  // The first obstacle is still inside its 60 s, so it is removed by hand with its prompts and
  // layer. The open hint panel stays, which is the state the second obstacle has to cope with.
  for (Ref<GameObject>* r : {&first.touchContainer, &first.touchContainer2, &first.touchBlockCont})
    if (*r) world().destroy(**r);
  world().destroy(first.gameObject());
  obstacleTrigger& again = promptsUp(1);
  // Longer than the 0.6 s within which a first-jump hint opens, so a second copy would have shown
  // up by now.
  seconds(1.0f);
  EXPECT_EQ(count("InGameTutorialPanel"), 1) << "no second first-jump panel";
  seconds(60.0f);  // the first-ever obstacle's time runs out: the miss hint is due
  ASSERT_FALSE(again.Enter);
  EXPECT_EQ(count("InGameTutorialPanel"), 1) << "the miss waits for its turn";
  EXPECT_EQ(count("TouchBlock"), 0);
  GameObject* panel = world().find("Canvas/InGameTutorialPanel");
  ASSERT_EQ(panel->getComponent<inGameTutorial>()->index, 1);
  ASSERT_TRUE(panel->find("Image/Close")->getComponent<Button>()->invoke());
  frames(1);
  // Looked up again because the closed panel and the one that follows share the same path.
  GameObject* next = world().find("Canvas/InGameTutorialPanel");
  ASSERT_NE(next, nullptr) << "the miss hint follows";
  EXPECT_EQ(next->getComponent<inGameTutorial>()->index, 2);
  EXPECT_EQ(count("InGameTutorialPanel"), 1);
  EXPECT_EQ(count("TouchBlock"), 1) << "its own blocking layer";
  EXPECT_EQ(prefs().getInt(keys::firstJump), 1);
  EXPECT_EQ(prefs().getInt(keys::firstHitCross), 0) << "until it is closed";
}

// Each hint is shown until it has been closed once; closing it remembers it on this device.
TEST_F(ObstacleTest, TheObstacleHintsShowOnceAndAreRememberedOnClosing) {
  for (const auto key : {keys::firstJump, keys::firstHitCross}) {
    // Both keys are set to seen before one is cleared, so each pass has exactly one hint due.
    prefs().setInt(keys::firstJump, 1);
    prefs().setInt(keys::firstHitCross, 1);
    prefs().setInt(key, 0);
    begin();
    promptsUp(1);
    // With firstJump already seen the prompt lasts 2 s, so 2.6 s covers the miss and the delay of
    // its hint.
    seconds(key == keys::firstJump ? 0.6f : 2.6f);  // the miss comes when the time runs out
    GameObject* panel = world().find("Canvas/InGameTutorialPanel");
    ASSERT_NE(panel, nullptr) << key;
    EXPECT_EQ(prefs().getInt(key), 0) << "not before it is closed";
    ASSERT_TRUE(panel->find("Image/Close")->getComponent<Button>()->invoke());
    frames(1);
    EXPECT_EQ(prefs().getInt(key), 1);
    // Closing must also save the preference, not just set it in memory.
    EXPECT_FALSE(prefs().hasPendingChanges());

    // A second run with the same key: 3 s goes past both moments, 0.6 s and 2.6 s, at which a hint
    // could open.
    begin();
    promptsUp(1);
    seconds(3.0f);
    EXPECT_EQ(count("InGameTutorialPanel"), 0) << key;
  }
}

TEST_F(ObstacleTest, OnlyThePlayerTriggersPrompts) {
  begin();
  // Placed 40 units ahead so that only the visitor's collider, not the bear, overlaps the trigger
  // during the two frames.
  GameObject& o = copyAt(spawner().obstacleTemplate, bear().transform().position() + Vec3(0.0f, 0.0f, 40.0f));
  GameObject& visitor = world().createObject("Visitor");
  visitor.addComponent<BoxCollider>();
  visitor.transform().setPosition(o.transform().position());
  frames(2);
  EXPECT_FALSE(o.getComponent<obstacleTrigger>()->Enter);
}

TEST_F(ObstacleTest, LookAheadPutsOnePromptObjectBeforeAnObstacle) {
  begin();
  // Quiets the prompt objects' own script, so the test looks at the spawner alone.
  quiet<obstacleTrigger>();
  LogBook book;
  GameObject& log = world().createObject("Log");
  log.setTag("Obstacle");
  log.addComponent<BoxCollider>().setSize({4.0f, 2.0f, 1.0f});
  log.transform().setPosition(bear().transform().position() + Vec3(0.0f, 0.0f, 12.0f));
  frames(3);
  ASSERT_TRUE(spawner().doOnce);
  // The log is in range on all three frames, yet only one message is written, because `doOnce`
  // still refers to a living object.
  EXPECT_EQ(book.countContaining("Close to enemy"), 1) << "one prompt object while it lives";
  EXPECT_NEAR(spawner().doOnce->transform().position().z, bear().transform().position().z + 1.0f, 0.5f);
  // Once that object is gone the spawner may place another, and the same log brings the second
  // message.
  world().destroy(*spawner().doOnce);
  frames(2);
  EXPECT_EQ(book.countContaining("Close to enemy"), 2);
}

// A boosted bear cannot jump and passes animals unharmed: no prompt object comes up in front of it
// while the boost lasts, and the look-ahead is back once it is over.
TEST_F(ObstacleTest, NoJumpPromptWhileBoosting) {
  begin();
  quiet<obstacleTrigger>();
  LogBook book;
  GameObject& log = world().createObject("Log");
  log.setTag("Obstacle");
  log.addComponent<BoxCollider>().setSize({4.0f, 2.0f, 1.0f});
  bear().Supersonic = true;
  for (int frame = 0; frame < 30; ++frame) {
    // Moved along with the bear so the log stays 12 units ahead on each of the 30 frames.
    // Otherwise a missing prompt could simply mean that the bear had run past it.
    log.transform().setPosition(bear().transform().position() + Vec3(0.0f, 0.0f, 12.0f));
    frames(1);
  }
  EXPECT_FALSE(spawner().doOnce);
  EXPECT_EQ(book.countContaining("Close to enemy"), 0);
  bear().Supersonic = false;
  // The log has not been moved again, so the prompt that now appears shows that the boost alone
  // held it back.
  frames(3);
  EXPECT_TRUE(spawner().doOnce);
}

TEST_F(ObstacleTest, StandingAnimalsComeOnlyPastFourHundredMetresAndOutsideTheBoost) {
  struct Case {
    const char* what;
    float metres;
    bool supersonic;
    bool spawns;
  };
  const Case cases[] = {
      {"too early", 300.0f, false, false}, {"boost on", 5000.0f, true, false}, {"far out", 5000.0f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    moveTo(c.metres);
    LogBook book;
    bool seen = false;
    for (int i = 0; i < 120 && !seen; ++i) {
      // Both values are set again before each frame: the zero interval removes the wait between
      // spawns, so distance and boost alone decide the result.
      spawner().timeInterval = 0.0f;
      bear().Supersonic = c.supersonic;
      frames(1);
      seen = book.countContaining("SpawnENEMY") > 0;
    }
    EXPECT_EQ(seen, c.spawns);
    if (!c.spawns) continue;
    // Beyond 2000 m the second animal, 70 m ahead, standing in the way.
    auto* animal = world().findByName("Moose", false);
    ASSERT_NE(animal, nullptr);
    EXPECT_TRUE(animal->getComponent<enemyCrossing>()->isObstacle);
    EXPECT_NEAR(animal->transform().position().z, spawner().transform().position().z + 70.0f, 1.5f);
    // The spawn itself replaced the zero written above with the wait until the next animal.
    EXPECT_NEAR(spawner().timeInterval, 8.0f, 0.1f);
  }
}

TEST_F(ObstacleTest, FirstJumpLessonAtThreeHundredFiftyMetresOnlyForNewPlayers) {
  for (int seen : {0, 1}) {
    SCOPED_TRACE(seen);
    prefs().setInt(keys::firstJump, seen);
    begin();
    moveTo(349.0f);
    EXPECT_FALSE(spawner().obsTutorial);
    moveTo(350.0f);
    // The flag is set for both kinds of player; only the animal depends on the preference.
    EXPECT_TRUE(spawner().obsTutorial);
    GameObject* lesson = world().findByName("Boar", false);
    EXPECT_EQ(lesson != nullptr, seen == 0);
    if (lesson) {
      EXPECT_TRUE(lesson->getComponent<enemyCrossing>()->isObstacle);
    }
  }
}

TEST_F(ObstacleTest, OneShotPlacerPutsExactlyOneObstacleAhead) {
  begin();
  GameObject& log = world().createTemplate("Log");
  GameObject& placer = world().createObject("Placer");
  // Kept inactive until its list is filled, so the script wakes with something to spawn.
  placer.setActive(false);
  auto& g = placer.addComponent<obstaclesGenerator>();
  g.objectToSpawn = {log.ref()};
  placer.setActive(true);
  frames(1);
  ASSERT_EQ(g.spawnContainer.size(), 1u);
  EXPECT_NEAR(g.spawnContainer[0]->transform().position().z, bear().transform().position().z + 5.0f, 1e-3f);
  frames(10);
  // The template has the same name but is not counted, so 1 means a single spawned copy.
  EXPECT_EQ(count("Log"), 1);
}

}  // namespace
}  // namespace tb::testing

// The second run controller, which reads the touches itself: its steps from the half of the
// screen a touch lands on, its slips, its item rule, its boost, its run lifecycle and camera.
// Touches go in as the player makes them: down before one frame, up before the next.
#include "run/touch_control2.h"

#include <algorithm>
#include <vector>

#include "game/game_fixture.h"
#include "platform/core/input.h"
#include "platform/services/game_service_ids.h"
#include "rewards/revive_button.h"
#include "run/ad_initiator.h"
#include "run/widgets.h"
#include "scenes/run/run_scene.h"

namespace tb::testing {
namespace {

constexpr float kLeftX = 180.0f;  // on a 720-pixel-wide screen
constexpr float kRightX = 540.0f;
constexpr float kTouchY = 640.0f;

class TouchControl2Test : public GameFixture {
 protected:
  static constexpr int kStageScene = 91;

  void SetUp() override {
    GameFixture::SetUp();
    world().scenes().add(kStageScene, "TouchRunStage", scenes::buildTouchRunStage);
  }

  TouchControl2& runner() {
    GameObject* player = world().findWithTag("Player");
    EXPECT_NE(player, nullptr);
    return *player->getComponent<TouchControl2>();
  }
  void openScene() {
    runtime().start(kStageScene);
    frames(1);
  }
  // The run screen as the player starts it: PLAY, then START, then the countdown.
  void startRun() {
    openScene();
    runner().ContinueGame();
    runner().StartRunning(0.0f);
    seconds(3.6f);
  }
  // One touch at x: down for one frame, then up, then `restFrames` more frames.
  void touch(float x, int restFrames = 0) {
    world().input().queueTouchDown(1, {x, kTouchY});
    frames(1);
    world().input().queueTouchUp(1, {x, kTouchY});
    frames(1 + restFrames);
  }
  // Alternating touches every `period` frames, the first on the left; the stored speed after
  // every frame.
  std::vector<float> rhythm(int period, int touches, int* firstRunFrame = nullptr) {
    std::vector<float> speeds;
    for (int i = 0; i < touches; ++i) {
      world().input().queueTouchDown(1, {i % 2 == 0 ? kLeftX : kRightX, kTouchY});
      for (int f = 0; f < period; ++f) {
        if (f == 1) world().input().queueTouchUp(1, {i % 2 == 0 ? kLeftX : kRightX, kTouchY});
        frames(1);
        speeds.push_back(runner().speedContainer);
        if (firstRunFrame && *firstRunFrame < 0 && runner().IsRunning) *firstRunFrame = static_cast<int>(speeds.size());
      }
    }
    return speeds;
  }
  void moveTo(float metres) {
    TouchControl2& c = runner();
    Vec3 p = c.transform().position();
    p.z = c.startKm + metres;
    c.transform().setPosition(p);
    frames(1);
  }
  int count(std::string_view suffix) { return prefs().getInt(userKey(suffix)); }
};

TEST_F(TouchControl2Test, FirstTouchOfAWalkStartsItWithoutAStep) {
  services().gameServices.setSignedIn(true);
  startRun();
  touch(kRightX);
  TouchControl2& c = runner();
  EXPECT_EQ(c.totalTouchCount, 1);
  EXPECT_EQ(c.speedContainer, 0.0f);
  EXPECT_EQ(c.lastTouchPosition.x, kRightX);  // the ending touch is remembered
  EXPECT_TRUE(c.StepSound);                   // read at the first touch, not at the start
  EXPECT_TRUE(active("Canvas/stepText"));
  EXPECT_TRUE(active("Canvas/SpeedBar"));
  EXPECT_FALSE(active("Canvas/HowToPanel"));
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_1st_bear_step), 1);
}

// Whichever half the second touch is on, it is a proper step.
class SecondTouchTest : public TouchControl2Test, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(SecondTouchTest, IsAStep) {
  startRun();
  touch(GetParam().first, 3);
  world().input().queueTouchDown(1, {GetParam().second, kTouchY});
  frames(1);
  EXPECT_GT(runner().speedContainer, 0.0f);
  EXPECT_EQ(runner().slipTime, 0);
  EXPECT_EQ(runner().totalTouchCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Halves, SecondTouchTest,
                         ::testing::Values(std::pair{kLeftX, kRightX}, std::pair{kRightX, kLeftX},
                                           std::pair{kRightX, kRightX}, std::pair{kLeftX, kLeftX}));

// The rhythms: too slow never builds speed and a quick rhythm reaches the run gait in under two
// seconds, as with the tap areas; but a step worth 0.7 of its rate (0.75 with the tap areas)
// never lifts a touch every 0.15 s out of the slowest band, where the tap areas' bear walks at
// 16.6 to 19.7.
struct RhythmCase {
  const char* name;
  int period;  // frames between touches
  int touches;
  float settledMin, settledMax;  // after the first 3 s; a negative bound is not checked
  bool runs;
};

class RhythmTest : public TouchControl2Test, public ::testing::WithParamInterface<RhythmCase> {};

TEST_P(RhythmTest, StoredSpeed) {
  const RhythmCase& r = GetParam();
  startRun();
  int runFrame = -1;
  const auto speeds = rhythm(r.period, r.touches, &runFrame);
  const std::vector<float> settled(speeds.begin() + std::min<std::ptrdiff_t>(180, speeds.size() / 2), speeds.end());
  if (r.settledMin >= 0.0f) {
    EXPECT_NEAR(*std::min_element(settled.begin(), settled.end()), r.settledMin, 0.3f);
  }
  if (r.settledMax >= 0.0f) {
    EXPECT_NEAR(*std::max_element(settled.begin(), settled.end()), r.settledMax, 0.3f);
  }
  EXPECT_EQ(runFrame > 0, r.runs);
  if (r.runs) {
    EXPECT_LT(static_cast<float>(runFrame) / 60.0f, 2.0f);
  }
  EXPECT_EQ(runner().slipTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Rhythms, RhythmTest,
                         ::testing::Values(RhythmCase{"EveryFifthOfASecond", 12, 20, 0.0f, 3.5f, false},
                                           RhythmCase{"EveryPoint15Seconds", 9, 60, 0.69f, 5.09f, false},
                                           RhythmCase{"EveryTenthOfASecond", 6, 40, -1.0f, -1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchControl2Test, SameHalfTwiceSlipsEvenInTheFirst50Metres) {
  startRun();
  touch(kLeftX, 3);
  touch(kRightX, 3);
  ASSERT_LT(runner().distance, 50.0f);
  touch(kRightX);
  EXPECT_EQ(runner().slipTime, 1);
  EXPECT_EQ(runner().totalTouchCount, 3);  // a slip keeps the count
}

// A tape saves the bear only when exactly one is held; using it writes the count as 0.
struct TapeCase {
  const char* name;
  int tapes;
  bool falls;
  int tapesAfter;
};

class TapeTest : public TouchControl2Test, public ::testing::WithParamInterface<TapeCase> {};

TEST_P(TapeTest, SlipWithTapes) {
  const TapeCase& t = GetParam();
  prefs().setInt(userKey(suffix::tape), t.tapes);
  startRun();
  EXPECT_EQ(runner().AntiSlip, t.tapes == 1);
  moveTo(100.0f);
  touch(kLeftX, 3);
  touch(kRightX, 3);
  touch(kRightX);
  EXPECT_EQ(runner().slipTime >= 1, t.falls);
  EXPECT_EQ(count(suffix::tape), t.tapesAfter);
  EXPECT_FALSE(runner().AntiSlip);
}

INSTANTIATE_TEST_SUITE_P(Tapes, TapeTest,
                         ::testing::Values(TapeCase{"None", 0, true, 0}, TapeCase{"One", 1, false, 0},
                                           TapeCase{"Two", 2, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchControl2Test, ARepeatedArrowKeyUsesTheOneTapeUp) {
  prefs().setInt(userKey(suffix::tape), 1);
  startRun();
  moveTo(100.0f);
  world().input().queueKeyDown(Key::Right);
  frames(1);
  world().input().queueKeyUp(Key::Right);
  frames(3);
  world().input().queueKeyDown(Key::Right);
  frames(1);
  world().input().queueKeyUp(Key::Right);
  frames(1);
  EXPECT_EQ(count(suffix::tape), 0);
  EXPECT_FALSE(runner().AntiSlip);
  EXPECT_EQ(runner().slipTime, 0);  // a key is never a slip
}

// The diagnostic line: the half of the previous touch at every touch, "DOUBLE" for touches
// closer than 0.04 s.
TEST_F(TouchControl2Test, LogLineShowsThePreviousTouchAndDoubleTouches) {
  startRun();
  touch(kLeftX, 3);
  EXPECT_EQ(widgets::textOf(runner().LogText), "Timer + 0");  // standing since the countdown: none
  touch(kRightX, 3);
  world().input().queueTouchDown(1, {kLeftX, kTouchY});
  frames(1);
  EXPECT_EQ(widgets::textOf(runner().LogText), "Timer + 540");
  world().input().queueTouchUp(1, {kLeftX, kTouchY});
  runner().touchTimer = -kFrame;  // the next touch comes within the same instant
  world().input().queueTouchDown(2, {kRightX, kTouchY});
  frames(1);
  EXPECT_EQ(widgets::textOf(runner().LogText).rfind("DOUBLE ", 0), 0u);
}

TEST_F(TouchControl2Test, ItemsCountAsHeldOnlyAtExactlyOne) {
  struct Case {
    int count;
    bool held;
  };
  for (const Case k : {Case{0, false}, Case{1, true}, Case{2, false}, Case{5, false}}) {
    prefs().setInt(userKey(suffix::tape), k.count);
    prefs().setInt(userKey(suffix::vitamin), k.count);
    prefs().setInt(userKey(suffix::potion), k.count);
    openScene();
    runner().ProcessItem();
    EXPECT_EQ(runner().AntiSlip, k.held) << k.count;
    EXPECT_EQ(runner().Vitamin, k.held) << k.count;
    EXPECT_EQ(runner().EnergyD, k.held) << k.count;
    EXPECT_EQ(active("Bear/ShockWave"), k.held) << k.count;
    EXPECT_EQ(active("Canvas/AntiSlipImage"), k.held) << k.count;
    EXPECT_EQ(world().find("Canvas/AntislipCount"), nullptr);  // no count labels
  }
}

TEST_F(TouchControl2Test, VitaminIsTakenAtTheFirstTouchAndStrengthensTheWholeRun) {
  prefs().setInt(userKey(suffix::vitamin), 1);
  startRun();
  touch(kLeftX, 10);
  EXPECT_EQ(count(suffix::vitamin), 0);
  EXPECT_TRUE(runner().Vitamin);
  runner().touchTimer = 0.2f - kFrame;  // the frame's own time comes on before the touch is read
  world().input().queueTouchDown(1, {kRightX, kTouchY});
  frames(1);
  // 1.1 times the rate of 1 / 0.2 s, at 0.7 per unit.
  EXPECT_NEAR(runner().speedContainer, 0.7f * 5.0f * 1.1f, 0.01f);
}

TEST_F(TouchControl2Test, ATouchThatBeginsOverAButtonIsNoStep) {
  startRun();
  touch(kLeftX, 3);
  const Vec2 last = runner().lastTouchPosition;
  // The left jump button sits in the bottom-left corner of the run screen.
  world().input().queueTouchDown(1, {110.0f, 130.0f});
  frames(1);
  world().input().queueTouchUp(1, {110.0f, 130.0f});
  frames(1);
  EXPECT_EQ(runner().totalTouchCount, 1);
  EXPECT_EQ(runner().speedContainer, 0.0f);
  EXPECT_EQ(runner().lastTouchPosition, last);
  EXPECT_EQ(runner().slipTime, 0);
}

TEST_F(TouchControl2Test, TouchesAreNotReadWhileThePlayPanelIsOpen) {
  openScene();
  ASSERT_TRUE(active("Canvas/playPanel"));
  touch(kLeftX);
  touch(kRightX);
  EXPECT_EQ(runner().totalTouchCount, 0);
}

TEST_F(TouchControl2Test, SceneStartShowsTheHowToAndPlayPanelsAndRequestsNoBanner) {
  openScene();
  TouchControl2& c = runner();
  EXPECT_FALSE(c.IsInGame);
  EXPECT_FALSE(c.StepSound);
  EXPECT_TRUE(active("Canvas/HowToPanel"));
  EXPECT_TRUE(active("Canvas/playPanel"));
  EXPECT_FALSE(active("Canvas/StartPointPanel"));
  EXPECT_FALSE(services().ads.bannerVisible());
  EXPECT_EQ(world().find("Canvas/TouchLeft"), nullptr);  // no tap areas
  c.PauseGame();                                         // before any run and out of game: it only saves
  EXPECT_FALSE(c.isPaused);
}

TEST_F(TouchControl2Test, FirstRunGetsNoFreeTape) {
  prefs().setInt(keys::firstRun, 0);
  startRun();
  EXPECT_EQ(count(suffix::tape), 0);
  EXPECT_LT(runner().startcount, 0.01f);  // no hint panel holds the countdown
}

TEST_F(TouchControl2Test, PauseButtonFollowsBeingInGame) {
  openScene();
  frames(1);
  EXPECT_FALSE(active("Canvas/pausePanel"));
  runner().ContinueGame();
  frames(1);
  EXPECT_TRUE(active("Canvas/pausePanel"));
  runner().IsInGame = false;
  frames(1);
  EXPECT_FALSE(active("Canvas/pausePanel"));
}

TEST_F(TouchControl2Test, BoostBurnsHotterAndEndsQuietly) {
  startRun();
  moveTo(200.0f);
  TouchControl2& c = runner();
  c.speedContainer = 45.0f;
  c.jumps.startBoost(c);
  frames(2);
  EXPECT_EQ(c.FireLeftParticle->rateOverTime, 300.0f);
  c.SupersonicDuration = 0.01f;
  frames(2);
  EXPECT_FALSE(c.Supersonic);
  EXPECT_FALSE(c.cantDie);  // no no-fall window
  EXPECT_FALSE(c.istalk);   // and no bubble
}

TEST_F(TouchControl2Test, SlipDuringTheBoostIsAFall) {
  startRun();
  moveTo(200.0f);
  TouchControl2& c = runner();
  c.jumps.startBoost(c);
  c.slipTime = 1;
  frames(3);
  EXPECT_GE(c.exeDie, 1);
  EXPECT_GE(c.slipTime, 1);
}

TEST_F(TouchControl2Test, FallLosesTheVitaminAndPacesTheInterstitialAtThree) {
  services().gameServices.setSignedIn(true);
  prefs().setString(keys::username, "Tester");  // no ads before the player has a name
  struct Case {
    int restarts;
    int interstitials;
    int tooHard;
    int restartsAfter;
  };
  for (const Case k : {Case{2, 0, 1, 2}, Case{3, 1, 0, 0}}) {
    const int shownBefore = services().ads.shown(AdKind::Interstitial);
    const int reportsBefore = services().gameServices.reports(GameServiceIds::achievement_is_it_too_hard);
    prefs().setInt(userKey(suffix::vitamin), 1);
    startRun();
    moveTo(100.0f);
    AdInitiator::sceneCounter(world()) = k.restarts;
    runner().slipTime = 1;
    frames(20);
    EXPECT_FALSE(runner().Vitamin);
    EXPECT_EQ(count(suffix::vitamin), 0);
    EXPECT_EQ(services().ads.shown(AdKind::Interstitial) - shownBefore, k.interstitials) << k.restarts;
    EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_is_it_too_hard) - reportsBefore, k.tooHard)
        << k.restarts;
    EXPECT_EQ(AdInitiator::sceneCounter(world()), k.restartsAfter);
  }
}

TEST_F(TouchControl2Test, FallShowsThePanelsOwnReviveOfferFromTheStart) {
  startRun();
  moveTo(100.0f);
  // A scene that gives the back-score panel its own offer.
  GameObject& holder = object("Canvas/BackScorePanel/panel");
  GameObject& offer = world().createObject("revive", &holder);
  auto& button = offer.addComponent<reviveButton>();
  button.initDur = 2.0f;
  button.duration = 0.2f;
  offer.setActive(false);
  runner().slipTime = 1;
  frames(86);
  EXPECT_TRUE(offer.activeInHierarchy());
  EXPECT_GT(button.duration, 1.5f);
}

TEST_F(TouchControl2Test, RunningCameraSitsCloser) {
  startRun();
  moveTo(60.0f);
  TouchControl2& c = runner();
  c.speedContainer = 45.0f;
  for (int i = 0; i < 12; ++i) {
    c.speedContainer = 45.0f;
    frames(1);
  }
  ASSERT_TRUE(c.IsRunning);
  EXPECT_FLOAT_EQ(c.offset.y, 6.0f);
  EXPECT_FLOAT_EQ(c.offset.z, -4.0f);
}

TEST_F(TouchControl2Test, StandingForgetsTheLastHalf) {
  startRun();
  touch(kLeftX, 3);
  touch(kRightX, 40);  // standing well past 0.35 s
  EXPECT_EQ(runner().lastTouchPosition.x, 0.0f);
  touch(kRightX);
  EXPECT_EQ(runner().slipTime, 0);
}

}  // namespace
}  // namespace tb::testing

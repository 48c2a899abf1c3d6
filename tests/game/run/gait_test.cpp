// Steps, slips and the speed bands, driven as the tap areas drive them: each tap is handled
// before the update of its frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/run/run_fixture.h"
#include "platform/core/input.h"
#include "platform/fx/camera_shaker.h"
#include "platform/services/game_service_ids.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

class GaitTest : public RunFixture {
 protected:
  // Alternating taps every `period` frames; returns the stored speed after every frame.
  std::vector<float> rhythm(int period, int taps, int* firstRunFrame = nullptr) {
    // The tap comes first and the frames follow, so each tap is handled by the next update. The
    // result holds period times taps values, one per frame.
    std::vector<float> speeds;
    for (int i = 0; i < taps; ++i) {
      if (i % 2 == 0) {
        bear().TouchLeft();
      } else {
        bear().TouchRight();
      }
      for (int f = 0; f < period; ++f) {
        frames(1);
        speeds.push_back(bear().speedContainer);
        // The size is taken after the push, so frames count from 1. The caller must pass in a
        // negative number, which also keeps later frames from replacing the first hit.
        if (firstRunFrame && *firstRunFrame < 0 && bear().IsRunning) *firstRunFrame = static_cast<int>(speeds.size());
      }
    }
    return speeds;
  }
};

TEST_F(GaitTest, SlowRhythmNeverBuildsSpeed) {
  startRun();
  const auto speeds = rhythm(12, 20);  // a tap every 0.2 s
  EXPECT_LT(*std::max_element(speeds.begin(), speeds.end()), 3.4f);
  EXPECT_GT(*std::max_element(speeds.begin(), speeds.end()), 3.0f);
  // Index 11 is the last frame of the first 12-frame step, and so on for each step: the bear has
  // stopped before every new tap, so no speed carries over.
  for (std::size_t i = 11; i < speeds.size(); i += 12) EXPECT_EQ(speeds[i], 0.0f) << "frame " << i;
}

TEST_F(GaitTest, WalkingRhythmHoversBelowTheBrakeBand) {
  startRun();
  const auto speeds = rhythm(9, 60);  // every 0.15 s
  // Drops the first 270 frames, which are 30 taps or 4.5 s of speeding up, and keeps the 270 in
  // which the speed only swings.
  const auto settled = std::vector<float>(speeds.begin() + 270, speeds.end());
  EXPECT_NEAR(*std::min_element(settled.begin(), settled.end()), 16.6f, 0.2f);
  EXPECT_NEAR(*std::max_element(settled.begin(), settled.end()), 19.7f, 0.2f);
  EXPECT_FALSE(bear().IsRunning);
  EXPECT_EQ(bear().slipTime, 0);
}

TEST_F(GaitTest, FastRhythmReachesTheRunGait) {
  startRun();
  int runFrame = -1;
  rhythm(6, 40, &runFrame);  // every 0.1 s
  ASSERT_GT(runFrame, 0) << "never ran";
  // At 60 frames a second the limits of 1.3 s and 2.0 s mean frames 78 to 120, well within the 240
  // frames played.
  const float secondsToRun = static_cast<float>(runFrame) / 60.0f;
  EXPECT_GT(secondsToRun, 1.3f);
  EXPECT_LT(secondsToRun, 2.0f);
}

TEST_F(GaitTest, CloseTapsCountAsASlowStep) {
  startRun();
  bear().TouchLeft();
  seconds(0.5f);  // the bear stops and forgets
  bear().TouchLeft();
  frames(1);
  const float before = bear().speedContainer;
  // Makes the next tap look as if it came 0.02 s after the last. Without the lower limit of 0.3 s
  // that step would add 37.5 instead of 2.5.
  bear().touchTimer = 0.02f;
  bear().TouchRight();
  // 1 / 0.3 rather than 1 / 0.02: the step adds 0.75 * 3.33 minus a tenth of the speed.
  EXPECT_NEAR(bear().speedContainer, before + 0.75f / 0.3f - 0.1f * before, 1e-3f);
  EXPECT_EQ(bear().totalTouchCount, 2);
}

// One way a repeated foot can end. Falling and stumbling are separate outcomes, and a saved bear
// does neither.
struct SlipCase {
  const char* name;
  float metres;
  int tapes;
  bool rightFoot;
  bool falls;
  bool stumbles;
  int tapesAfter;
};

// GoogleTest finds this by its signature and prints the case name in messages instead of the raw
// bytes of the struct.
void PrintTo(const SlipCase& k, std::ostream* os) { *os << k.name; }

class SlipTest : public GaitTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipTest, RepeatedFoot) {
  const SlipCase& k = GetParam();
  // The tapes are stored before the run starts, so the bear has them from its first step.
  prefs().setInt("_Tape", k.tapes);
  startRun();
  moveTo(k.metres);
  TouchControl& c = bear();
  auto tap = [&] {
    if (k.rightFoot)
      c.TouchRight();
    else
      c.TouchLeft();
  };
  tap();
  // Long enough to be a separate tap, yet short enough that the bear has not stopped; after 0.4 s
  // it would have forgotten the foot.
  seconds(0.2f);
  tap();
  EXPECT_EQ(c.slipTime >= 1, k.falls);
  EXPECT_EQ(c.isOnComplain, k.stumbles);
  EXPECT_EQ(prefs().getInt("_Tape"), k.tapesAfter);
  // The protection stays on exactly as long as a tape is left: two tapes become one and it holds.
  EXPECT_EQ(c.AntiSlip, k.tapesAfter > 0);
  if (k.falls) {
    EXPECT_EQ(widgets::textOf(c.LogText), "DIE");
  }
  // Only a tape that was really used opens the no-fall window; a stumble costs none and opens
  // none.
  if (k.tapes > 0 && !k.stumbles) {
    EXPECT_TRUE(c.cantDie);
  }
}

// At 80 m a repeated foot is a fall unless a tape takes it, and then 2 tapes become 1. At 30 m it
// is only a stumble, and a tape in stock stays untouched.
INSTANTIATE_TEST_SUITE_P(Outcomes, SlipTest,
                         ::testing::Values(SlipCase{"FallPast50m", 80.0f, 0, false, true, false, 0},
                                           SlipCase{"RightFallPast50m", 80.0f, 0, true, true, false, 0},
                                           SlipCase{"StumbleAt30m", 30.0f, 0, false, false, true, 0},
                                           SlipCase{"StumbleKeepsTheTape", 30.0f, 1, true, false, true, 1},
                                           SlipCase{"TapeSaves", 80.0f, 2, false, false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GaitTest, NoFallWindowSwallowsLeftRepeatsAndCountsRightOnes) {
  prefs().setInt("_Tape", 1);
  startRun();
  moveTo(80.0f);
  TouchControl& c = bear();
  c.TouchLeft();
  seconds(0.2f);
  c.TouchLeft();  // the tape saves the bear and opens the window
  ASSERT_TRUE(c.cantDie);
  // The save sets the step count back to 0, which is where the counts below begin.
  ASSERT_EQ(c.totalTouchCount, 0);
  // Waits 0.15 s, taps the given foot and returns the step count. The wait is too short for the
  // bear to stop and forget its last foot.
  auto after = [&](void (TouchControl::*tap)()) {
    seconds(0.15f);
    (c.*tap)();
    return c.totalTouchCount;
  };
  EXPECT_EQ(after(&TouchControl::TouchRight), 1);
  EXPECT_EQ(after(&TouchControl::TouchRight), 2);  // a repeated right foot counts
  EXPECT_EQ(after(&TouchControl::TouchLeft), 3);
  EXPECT_EQ(after(&TouchControl::TouchLeft), 3);  // a repeated left foot does nothing
  EXPECT_EQ(c.slipTime, 0);
  // With the four waits of 0.15 s this makes 2.7 s since the save, by which time the window has
  // closed.
  seconds(2.1f);
  EXPECT_FALSE(c.cantDie);
}

TEST_F(GaitTest, StandingForgetsTheLastFoot) {
  startRun();
  moveTo(80.0f);
  bear().TouchLeft();
  seconds(0.4f);
  bear().TouchLeft();
  EXPECT_EQ(bear().slipTime, 0);
  // The second left tap is counted as the first step of a new walk, so the count is 1 and not 2.
  EXPECT_EQ(bear().totalTouchCount, 1);
}

TEST_F(GaitTest, TapsDuringTheCountdownRaiseSpeedButNeverSlip) {
  openScene();
  bear().StartRunning(0.0f);
  moveTo(80.0f);
  for (int i = 0; i < 6; ++i) {
    // The same foot six times at 80 m would be a fall in a running game; during the countdown it
    // is neither a slip nor a counted step.
    bear().TouchLeft();
    frames(6);
  }
  EXPECT_EQ(bear().slipTime, 0);
  EXPECT_EQ(bear().totalTouchCount, 0);
  // Makes sure the countdown was still going after these 0.6 s, or the checks above would prove
  // nothing.
  EXPECT_GT(bear().startcount, 0.0f);
  EXPECT_NEAR(bear().transform().position().z, 80.0f, 1e-3f);  // no forward motion yet
}

TEST_F(GaitTest, APauseStopsASlowBearAndOnlyBrakesAFasterOne) {
  startRun();
  TouchControl& c = bear();
  c.speedContainer = 15.0f;
  c.touchTimer = 0.31f;
  frames(1);
  EXPECT_EQ(c.speedContainer, 0.0f);

  // The same pause at a higher speed takes off only one frame of braking at 25 a second: 35
  // becomes about 34.58.
  c.speedContainer = 35.0f;
  c.touchTimer = 0.31f;
  frames(1);
  EXPECT_NEAR(c.speedContainer, 35.0f - 25.0f / 60.0f, 1e-3f);
  EXPECT_EQ(c.anim->currentState(0), "break");
}

TEST_F(GaitTest, SpeedBarShowsEightSegmentsAt45AndKeepsTheNamedOnes) {
  openScene();
  TouchControl& c = bear();
  GameObject& bar = object("Canvas/SpeedBar");
  auto shown = [&] {
    int n = 0;
    for (const auto& child : bar.children())
      if (child->activeSelf() && child->name() != "sp" && child->name() != "sp2") ++n;
    return n;
  };
  // A speed of 45 gives 45 * 8 / 45 = 8 segments, the full bar; ceil would light a segment for any
  // speed above zero.
  c.showSpeedBar(static_cast<int>(std::ceil(45.0f * 8.0f / 45.0f)));
  EXPECT_EQ(shown(), 8);
  c.showSpeedBar(0);
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(bar.find("sp")->activeSelf());
  EXPECT_TRUE(bar.find("sp2")->activeSelf());
  c.showSpeedBar(3);
  EXPECT_EQ(shown(), 3);
  // Segments light up from the low end, so a level of 3 includes the one named 3 and leaves 4
  // dark.
  EXPECT_TRUE(bar.find("3")->activeSelf());
  EXPECT_FALSE(bar.find("4")->activeSelf());
}

TEST_F(GaitTest, KeyboardFirstLeftIsNoStepAndRightStartsTheWalk) {
  startRun();
  world().input().queueKeyDown(Key::Left);
  frames(1);
  // The key must be released before the next press, so that every press arrives as a new one.
  world().input().queueKeyUp(Key::Left);
  frames(1);
  EXPECT_EQ(bear().totalTouchCount, 0);
  EXPECT_EQ(bear().speedContainer, 0.0f);
  world().input().queueKeyDown(Key::Right);
  frames(1);
  world().input().queueKeyUp(Key::Right);
  EXPECT_EQ(bear().totalTouchCount, 1);
  EXPECT_EQ(bear().lastKeypress, 1);
  frames(5);
  world().input().queueKeyDown(Key::Left);
  frames(1);
  EXPECT_EQ(bear().totalTouchCount, 2);
  EXPECT_GT(bear().speedContainer, 0.0f);
  // One shake for each of the two counted steps; the ignored first Left adds none.
  EXPECT_EQ(world().system<CameraShaker>()->shakeCount(), 2);
}

TEST_F(GaitTest, TenSecondsOfSlowWalkingBringsTheTurtle) {
  services().gameServices.setSignedIn(true);
  startRun();
  TouchControl& c = bear();
  // Just under the limit of 10 s: the next frame adds about 0.017 s and passes it, which saves ten
  // seconds of walking.
  c.slowRun = 9.99f;
  c.speedContainer = 12.0f;
  c.touchTimer = 0.1f;  // walking, not stopping
  frames(1);
  EXPECT_TRUE(c.IsSlowRun);
  // The timer starts again from zero once the turtle is there.
  EXPECT_EQ(c.slowRun, 0.0f);
  GameObject* turtle = world().findByName("Turtle", false);
  ASSERT_NE(turtle, nullptr);
  EXPECT_NEAR(turtle->transform().position().z, c.transform().position().z - 5.0f, 0.5f);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_turtle_race), 1);
  // With the bear at rest, the distance measured next is the turtle's own walking and not an
  // effect of the bear's speed.
  seconds(0.5f);  // the bear stops; from then on the turtle walks at its own pace
  ASSERT_EQ(c.speedContainer, 0.0f);
  const float start = turtle->transform().position().z;
  seconds(1.0f);
  EXPECT_NEAR(turtle->transform().position().z - start, 18.4f, 0.5f);  // the bear stands: the turtle walks on
  // 0.5 s, 1.0 s and 18.6 s add up to 20.1 s since the turtle came, by which time it must be gone
  // and the flag cleared.
  seconds(18.6f);
  EXPECT_FALSE(c.IsSlowRun);
  EXPECT_EQ(world().findByName("Turtle", false), nullptr);
}

}  // namespace
}  // namespace tb::testing

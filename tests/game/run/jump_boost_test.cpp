// Jumps, the supersonic boost and the consumables.
#include "game/run/run_fixture.h"
#include "platform/services/game_service_ids.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

class JumpTest : public RunFixture {
 protected:
  float height() { return bear().transform().position().y; }
  // Frames until the bear is back on the ground after leaving it; -1 when it never left.
  int airFrames() {
    int up = 0;
    for (int i = 0; i < 240; ++i) {
      frames(1);
      if (height() > TouchControl::kGroundHeight)
        ++up;
      else if (up > 0)
        return up;
    }
    return up > 0 ? up : -1;
  }
};

TEST_F(JumpTest, OneButtonNeverJumpsBothDoInAnyOrder) {
  startRun();
  bear().doJump();
  frames(30);
  EXPECT_EQ(height(), TouchControl::kGroundHeight);
  EXPECT_EQ(bear().JumpCount, 0.0f);
  bear().doJump2();  // frames later: the first press is still remembered
  const int air = airFrames();
  EXPECT_GT(air, 30);  // about 0.7 s in the air with the scene's jump values
  EXPECT_LT(air, 60);
  EXPECT_FALSE(bear().jumping);
  EXPECT_FALSE(bear().jumping2);
}

TEST_F(JumpTest, LandingAddsTenOnceAfterPointEightSecondsOnTheGround) {
  startRun();
  bear().speedContainer = 0.0f;
  bear().doJump();
  bear().doJump2();
  airFrames();
  // The stored speed is 0, so nothing decays it: the landing bonus is all there is.
  bool added = false;
  for (int i = 0; i < 60 && !added; ++i) {
    frames(1);
    added = bear().speedContainer > 0.0f;
  }
  EXPECT_TRUE(added);
  EXPECT_EQ(bear().JumpCount, 0.0f);
  EXPECT_FALSE(bear().afterJump);
  const float bonus = bear().speedContainer;
  EXPECT_NEAR(bonus, 10.0f - 30.0f / 60.0f, 0.6f);  // 10, less the first frame of decay
  frames(60);
  EXPECT_LT(bear().speedContainer, bonus);  // not added again
}

struct NoJumpCase {
  const char* name;
  bool countdown, tunnel, boost;
};
void PrintTo(const NoJumpCase& k, std::ostream* os) { *os << k.name; }
class NoJumpTest : public JumpTest, public ::testing::WithParamInterface<NoJumpCase> {};

TEST_P(NoJumpTest, ButtonFlagsAreClearedWithoutATakeOff) {
  const NoJumpCase& k = GetParam();
  openScene();
  bear().StartRunning(0.0f);
  if (!k.countdown) seconds(3.6f);
  bear().inTunnel = k.tunnel;
  bear().Supersonic = k.boost;
  bear().doJump();
  bear().doJump2();
  frames(3);
  EXPECT_FALSE(bear().jumping);
  EXPECT_FALSE(bear().jumping2);
  EXPECT_EQ(bear().JumpCount, 0.0f);
  EXPECT_EQ(height(), TouchControl::kGroundHeight);
}

INSTANTIATE_TEST_SUITE_P(Jump, NoJumpTest,
                         ::testing::Values(NoJumpCase{"Countdown", true, false, false},
                                           NoJumpCase{"Tunnel", false, true, false},
                                           NoJumpCase{"Boost", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpTest, ScriptedJumpStridesThenTakesOff) {
  startRun();
  bear().doJumps();
  EXPECT_TRUE(bear().isJumps);
  seconds(0.45f);
  EXPECT_EQ(height(), TouchControl::kGroundHeight);
  seconds(0.2f);
  EXPECT_GT(height(), TouchControl::kGroundHeight);
  seconds(1.6f);
  EXPECT_FALSE(bear().isJumps);
}

TEST_F(JumpTest, BoostStartsWhenChargedAndEndsAtTwentyWithAWindow) {
  services().gameServices.setSignedIn(true);
  startRun();
  TouchControl& c = bear();
  c.SupersonicCounter = c.SupersonicTriggerTime - 0.01f;
  c.speedContainer = 45.0f;
  frames(1);
  ASSERT_TRUE(c.Supersonic);
  EXPECT_EQ(c.SupersonicCounter, 0.0f);
  EXPECT_FLOAT_EQ(c.SupersonicDuration, c.SupersonicDurationOri);
  // Keep the rhythm going (a step timer that never runs out) without adding speed.
  int frame = 0;
  for (; c.Supersonic && frame < 700; ++frame) {
    c.speedContainer = 300.0f;
    c.touchTimer = 0.0f;
    frames(1);
  }
  EXPECT_NEAR(static_cast<float>(frame) / 60.0f, c.SupersonicDurationOri, 0.05f);
  EXPECT_FALSE(c.Supersonic);
  // 20, less that frame's walking decay and the one-off drop out of the run gait.
  EXPECT_NEAR(c.speedContainer, 20.0f - (20.0f + 70.0f) / 60.0f, 1e-3f);
  EXPECT_TRUE(c.cantDie);
  EXPECT_TRUE(c.istalk);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_supersonic_boom), 1);
}

TEST_F(JumpTest, StepsDuringTheBoostAddTheBoost) {
  startRun();
  TouchControl& c = bear();
  c.TouchLeft();
  seconds(0.1f);
  c.Supersonic = true;
  c.speedContainer = 60.0f;  // above the step cap: only the boost adds
  c.touchTimer = 0.1f;
  c.TouchRight();
  EXPECT_NEAR(c.speedContainer, 60.0f + 10.0f * c.SupersonicBoost, 1e-3f);
}

TEST_F(JumpTest, VitaminIsUsedAtTheSecondStepOfEachWalk) {
  prefs().setInt("_Vitamin", 3);
  startRun();
  TouchControl& c = bear();
  ASSERT_TRUE(c.Vitamin);
  c.TouchLeft();
  seconds(0.15f);
  EXPECT_EQ(prefs().getInt("_Vitamin"), 3);
  c.TouchRight();
  EXPECT_EQ(prefs().getInt("_Vitamin"), 2);
  seconds(0.15f);
  c.TouchLeft();
  EXPECT_EQ(prefs().getInt("_Vitamin"), 2);
  seconds(1.0f);  // stop (0.3 s without a step) and stand 0.35 s: a new walk begins
  ASSERT_EQ(c.totalTouchCount, 0);
  c.TouchLeft();
  seconds(0.15f);
  c.TouchRight();
  EXPECT_EQ(prefs().getInt("_Vitamin"), 1);
}

TEST_F(JumpTest, NoTapesMeansTheNextSlipIsAFall) {
  prefs().setInt("_Tape", 1);
  startRun();
  ASSERT_TRUE(bear().AntiSlip);
  prefs().setInt("_Tape", 0);
  bear().ProcessItem();
  EXPECT_FALSE(bear().AntiSlip);
  EXPECT_FALSE(active("Canvas/AntiSlipImage"));
  moveTo(80.0f);
  bear().TouchLeft();
  seconds(0.2f);
  bear().TouchLeft();
  EXPECT_EQ(bear().slipTime, 1);
}

TEST_F(JumpTest, PotionShowsTheAura) {
  prefs().setInt("_Potion", 2);
  startRun();
  EXPECT_TRUE(bear().EnergyD);
  EXPECT_TRUE(bear().gameObject().find("ShockWave")->activeSelf());
  EXPECT_EQ(widgets::textOf(bear().EnergyCount), "2");
}

}  // namespace
}  // namespace tb::testing

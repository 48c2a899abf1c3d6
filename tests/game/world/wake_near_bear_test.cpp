#include "world/wake_near_bear.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb::testing {
namespace {

// A world of our own: a sleeper 100 m down the track, woken within 45 m of the local bear.
// The bears' controllers are switched off, so only the sleeper's component runs.
class WakeNearBearTest : public ::testing::Test {
 protected:
  WakeNearBearTest() {
    sleeper.transform().setPosition({0.0f, 0.0f, 100.0f});
    sleeper.setActive(false);
    wake.sleeper = sleeper.ref();
    wake.distance = 45.0f;
  }

  GameObject& makeBear(const char* name, float z) {
    GameObject& bear = world.createObject(name);
    bear.transform().setPosition({0.0f, 0.0f, z});
    bear.addComponent<TouchControl>().setEnabled(false);
    return bear;
  }
  void frame() { world.step(1.0f / 60.0f); }

  RunSession session;  // outlives the world, whose teardown still lets a bear leave
  World world;
  GameObject& sleeper = world.createObject("Crossing");
  WakeNearBear& wake = world.createObject("Tile").addComponent<WakeNearBear>();
};

// The bear is asked of the session every frame: one that goes, and the next one that comes, are
// both followed.
TEST_F(WakeNearBearTest, TheSleeperWakesForWhicheverBearIsInPlay) {
  world.provide<RunSession>(&session);
  GameObject& first = makeBear("Bear", 0.0f);
  frame();
  EXPECT_FALSE(sleeper.activeSelf()) << "100 m away";

  first.setActive(false);
  first.transform().setPosition({0.0f, 0.0f, 90.0f});
  frame();
  EXPECT_FALSE(sleeper.activeSelf()) << "a bear out of play wakes nothing";
  first.setActive(true);
  world.destroy(first);
  frame();
  EXPECT_FALSE(sleeper.activeSelf()) << "nor one being destroyed";

  GameObject& next = makeBear("NextBear", 50.0f);
  ASSERT_EQ(session.localBear(), &next);
  frame();
  EXPECT_FALSE(sleeper.activeSelf()) << "50 m away";
  next.transform().setPosition({0.0f, 0.0f, 56.0f});
  frame();
  EXPECT_TRUE(sleeper.activeSelf()) << "44 m from the bear that took over";
  EXPECT_FALSE(wake.enabled()) << "wakes once";
}

TEST_F(WakeNearBearTest, ASessionProvidedAfterTheFirstFramesIsFound) {
  makeBear("Bear", 90.0f);  // joins no session: there is none yet
  frame();
  EXPECT_FALSE(sleeper.activeSelf());
  world.provide<RunSession>(&session);
  makeBear("LateBear", 90.0f);
  frame();
  EXPECT_TRUE(sleeper.activeSelf());
}

}  // namespace
}  // namespace tb::testing

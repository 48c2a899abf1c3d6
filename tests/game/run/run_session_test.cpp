#include "run/run_session.h"

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "run/touch_control.h"

namespace tb::testing {
namespace {

// A world of our own with a session and a bear that wakes into it (no frame runs, so the
// controller never starts its run).
class RunSessionTest : public ::testing::Test {
 protected:
  RunSessionTest() { world.provide<RunSession>(&session); }

  GameObject& makeBear(const char* name) {
    GameObject& bear = world.createObject(name);
    bear.setTag("Player");
    bear.addComponent<TouchControl>();
    world.createObject("Body", &bear).addComponent<BoxCollider>();
    return bear;
  }
  static Collider& bodyOf(GameObject& o) { return *o.find("Body")->getComponent<BoxCollider>(); }

  RunSession session;  // outlives the world, whose teardown still lets the bear leave
  World world;
};

TEST_F(RunSessionTest, TheLocalBearIsTheControllerThatJoinedNotAnyObjectTaggedPlayer) {
  GameObject& decoy = world.createObject("Decoy");  // first in the scene, tagged like a bear
  decoy.setTag("Player");
  world.createObject("Body", &decoy).addComponent<BoxCollider>();
  GameObject& bear = makeBear("Bear");

  EXPECT_EQ(session.localBear(), &bear);
  EXPECT_EQ(session.local(), bear.getComponent<TouchControl>());
  EXPECT_EQ(session.localBearOf(bodyOf(bear)), &bear) << "a collider on a child belongs to the bear";
  EXPECT_EQ(session.localBearOf(bodyOf(decoy)), nullptr);
}

TEST_F(RunSessionTest, ABearOutOfPlayIsNoLongerTheLocalOne) {
  GameObject& bear = makeBear("Bear");
  bear.setActive(false);
  EXPECT_EQ(session.local(), nullptr) << "inactive";
  bear.setActive(true);
  EXPECT_NE(session.local(), nullptr);

  world.destroy(bear);
  EXPECT_EQ(session.local(), nullptr) << "being destroyed counts as gone at once";
  EXPECT_TRUE(session.runners().empty());
  world.applyPending();

  GameObject& next = makeBear("NextBear");
  EXPECT_EQ(session.localBear(), &next) << "the bear of the next scene takes over";
}

TEST_F(RunSessionTest, RunnersAreTheLocalBearFirstThenTheOthersInPlay) {
  GameObject& bot = world.createObject("Bot");
  world.createObject("Body", &bot).addComponent<BoxCollider>();
  GameObject& remote = world.createObject("Remote");
  session.join(bot);
  session.join(bot);  // once is enough
  session.join(remote);
  GameObject& bear = makeBear("Bear");

  EXPECT_EQ(session.runners(), (std::vector<GameObject*>{&bear, &bot, &remote}));
  EXPECT_EQ(session.runnerOf(bodyOf(bot)), &bot);
  EXPECT_EQ(session.localBearOf(bodyOf(bot)), nullptr) << "a bot is a runner, not the local bear";

  session.leave(remote);
  world.destroy(bot);
  EXPECT_EQ(session.runners(), (std::vector<GameObject*>{&bear}));
}

// In the game, the run scene's bear is the session's local bear, and a reload gives the new one.
class RunSessionInGame : public RunFixture {};

TEST_F(RunSessionInGame, TheRunSceneBearIsLocalAndAReloadReplacesIt) {
  openScene();
  RunSession* session = RunSession::of(world());
  ASSERT_NE(session, nullptr);
  TouchControl* first = session->local();
  EXPECT_EQ(first, &bear());
  bear().RestartGame();  // a single run reloads its scene
  frames(2);
  ASSERT_NE(session->local(), nullptr);
  EXPECT_EQ(session->local(), &bear());
  EXPECT_EQ(session->runners().size(), 1u);
}

}  // namespace
}  // namespace tb::testing

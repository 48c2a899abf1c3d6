/*
 * Checks how a world replaces one scene with another. The fixture registers two scene builders,
 * and the tests request a scene by index or name, then let the world carry out the change, either
 * with applyPending() or at the end of a step(). Objects found by name and the shared log show
 * what was destroyed, kept or built.
 */
#include <gtest/gtest.h>

#include "core/test_components.h"

namespace tb::test {
namespace {

struct SceneFixture : ::testing::Test {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  void SetUp() override {
    // The builder is stored here and runs when the scene is loaded, so it reaches the log through
    // the captured fixture.
    w.scenes().add(0, "Start", [this](World& world) {
      auto& keeper = world.createObject("Keeper");
      keeper.addComponent<Journal>(&log, "keeper");
      world.dontDestroyOnLoad(keeper);
      world.createObject("StartOnly").addComponent<Journal>(&log, "start");
    });
    // Index 2 leaves a gap after 0, so an index is a key and not a position in the order of
    // registration.
    w.scenes().add(2, "Menu", [this](World& world) {
      auto& a = world.createObject("A");
      a.addComponent<Journal>(&log, "a");
      // Built objects wake after the whole scene exists.
      auto& b = world.createObject("B");
      b.addComponent<Linker>().target = a.ref();
      world.createTemplate("Tmpl");
    });
  }
};

TEST_F(SceneFixture, ChangeDestroysTheOldSceneAndKeepsSurvivors) {
  ASSERT_TRUE(w.loadScene(0));
  w.applyPending();
  EXPECT_EQ(w.activeScene().name, "Start");
  EXPECT_NE(w.find("Keeper"), nullptr);
  // Drops what the first load logged, so the searches below see only callbacks from the change.
  log.clear();

  ASSERT_TRUE(w.loadScene("Menu"));
  w.step(1 / 60.f);  // the change happens at the end of the frame
  EXPECT_EQ(w.activeScene().buildIndex, 2);
  EXPECT_EQ(w.find("StartOnly"), nullptr);
  EXPECT_NE(w.find("Keeper"), nullptr);
  EXPECT_NE(w.find("A"), nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "start.onDestroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keeper.onDestroy"), log.end());
}

TEST_F(SceneFixture, UnknownScenesAreRefused) {
  EXPECT_FALSE(w.loadScene(7));
  EXPECT_FALSE(w.loadScene("Nowhere"));
  EXPECT_EQ(w.loadSceneAsync(9), nullptr);
}

TEST_F(SceneFixture, BackgroundLoadReportsProgressAndWaitsForActivation) {
  auto op = w.loadSceneAsync(2);
  ASSERT_NE(op, nullptr);
  // Set before the first step, so that the load cannot activate by itself. It then halts at 0.9,
  // and a further frame changes nothing until the flag is set again.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  w.step(1 / 60.f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  w.step(1 / 60.f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(w.find("A"), nullptr);
  op->allowSceneActivation = true;
  w.step(1 / 60.f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(w.find("A"), nullptr);
}

}  // namespace
}  // namespace tb::test

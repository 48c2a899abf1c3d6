// Camera offsets and follow, talk bubbles, the label pop.
#include "game/run/run_fixture.h"
#include "platform/render/text_label_3d.h"

namespace tb::testing {
namespace {

class EffectsTest : public RunFixture {
 protected:
  // Counts the bubbles that are visible, so a hidden one does not disturb the count.
  int bubbles() {
    int n = 0;
    world().forEachObject([&](GameObject& o) {
      if (o.name() == "TalkBubble" && o.activeInHierarchy()) ++n;
    });
    return n;
  }
};

TEST_F(EffectsTest, TwoTalkRequestsShowOneBubbleAfterTheOther) {
  startRun();
  bear().TalkComment("Use Bomb");
  // An empty text asks for one of the stock phrases, which is why the last check accepts five
  // answers.
  bear().TalkComment("");
  // The checks fall at 0.15 s, 2.15 s and 2.35 s: first bubble, gap, second bubble. Both requests
  // come in the same frame, so the second has to wait its turn.
  seconds(0.15f);
  EXPECT_EQ(bubbles(), 1);
  GameObject* first = world().findByName("TalkBubble", false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->find("energy/New Text")->getComponent<TextLabel3D>()->text, "Use Bomb");
  seconds(2.0f);  // 2.15 s: the first is gone, the second not yet shown
  EXPECT_EQ(bubbles(), 0);
  seconds(0.2f);
  ASSERT_EQ(bubbles(), 1);
  const std::string second =
      world().findByName("TalkBubble", false)->find("energy/New Text")->getComponent<TextLabel3D>()->text;
  EXPECT_TRUE(second == "Woahh!" || second == "So Fast!" || second == "@_@" || second == "Yihaaa!" ||
              second == "Swosh!")
      << second;
}

TEST_F(EffectsTest, TunnelOffsetWinsOverEverything) {
  startRun();
  // The enemy and running flags would each ask for a different view, so the exact offset proves
  // that the tunnel is preferred.
  bear().inTunnel = true;
  bear().isEnemyNear = true;
  bear().IsRunning = true;
  frames(1);
  EXPECT_EQ(bear().offset, Vec3(0.0f, 2.5f, -10.0f));
}

TEST_F(EffectsTest, WalkingRunningBoostingAndEnemyViews) {
  startRun();
  TouchControl& c = bear();
  frames(1);
  // Only height and distance are compared, because x belongs to the sideways slide of the camera.
  EXPECT_EQ(Vec2(c.offset.y, c.offset.z), Vec2(7.0f, -9.5f));
  c.Supersonic = true;
  c.speedContainer = 45.0f;
  c.RunTriger = 20;
  frames(1);  // running and boosting
  EXPECT_EQ(Vec2(c.offset.y, c.offset.z), Vec2(11.0f, -8.0f));
  c.spawnEnemyRndm = 0.0f;  // the enemy shows itself just behind the bear
  frames(1);
  EXPECT_TRUE(c.isEnemyNear);
  EXPECT_EQ(Vec2(c.offset.y, c.offset.z), Vec2(11.5f, -19.0f));
}

TEST_F(EffectsTest, CameraSlidesAtTheMarkAndNeverAtTheStart) {
  startRun();
  TouchControl& c = bear();
  seconds(1.0f);
  EXPECT_FALSE(c.doSlideCam);
  moveTo(249.5f);  // shows as 250, a multiple of 125
  EXPECT_TRUE(c.doSlideCam);
  float reach = 0.0f;
  // The limit of 300 frames, or 5 s, turns a slide that never ends into a failed check instead of
  // an endless loop.
  for (int i = 0; i < 300 && c.doSlideCam; ++i) {
    frames(1);
    reach = std::max(reach, std::abs(c.offset.x));
    // 255 is no multiple of 125, so holding the bear there keeps the mark from starting another
    // slide.
    moveTo(255.0f);
  }
  EXPECT_FALSE(c.doSlideCam);
  // The slide reaches 2 units to one side; abs accepts either direction.
  EXPECT_NEAR(reach, 2.0f, 0.05f);
}

TEST_F(EffectsTest, CameraFollowsUntilTheFall) {
  startRun();
  GameObject& rig = object("CameraRig");
  moveTo(40.0f);
  // Gives the rig time to catch up after the jump to 40 m. It should then trail by 9.5, the
  // walking distance.
  seconds(2.0f);
  const Vec3 following = rig.transform().position();
  EXPECT_NEAR(following.z, 40.0f - 9.5f, 0.5f);
  bear().slipTime = 1;
  frames(1);
  const Vec3 atFall = rig.transform().position();
  moveTo(60.0f);  // the fall holds the bear anyway; the rig must not chase anything
  frames(1);
  EXPECT_NEAR(rig.transform().position().y, atFall.y, 1e-3f);
}

TEST_F(EffectsTest, NewMetrePopsTheLabelAndItSettlesBack) {
  startRun();
  GameObject& label = object("Canvas/stepText");
  label.setActive(true);
  moveTo(3.0f);
  float biggest = 0.0f;
  // The largest of three frames is kept, so the check does not depend on which frame the pop peaks
  // in.
  for (int i = 0; i < 3; ++i) {
    frames(1);
    biggest = std::max(biggest, label.transform().localScale().x);
  }
  EXPECT_GT(biggest, 1.05f);
  seconds(0.2f);
  // Compared exactly: the label must land on its normal size, or small remainders could add up
  // over many metres.
  EXPECT_EQ(label.transform().localScale(), Vec3(1.0f));
}

}  // namespace
}  // namespace tb::testing

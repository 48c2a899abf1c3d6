// Remote bears between stream updates: they glide, a late packet never pulls them back, and a
// restart puts them back on the line at once.
#include "battle/net/remote_pose.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {
namespace {

class RemotePoseTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kFramesPerPacket = 3;  // 20 packets a second

  GameObject& bear() { return *bear_; }
  // Frames at 60 per second with a packet every third frame; the bear's z after each frame.
  std::vector<float> run(const std::vector<float>& packetZ) {
    std::vector<float> seen;
    for (float z : packetZ) {
      pose.receive({0.0f, 1.25f, z}, identityRotation(), now);
      for (int f = 0; f < kFramesPerPacket; ++f) {
        now += kFrame;
        pose.follow(bear().transform(), kFrame, now);
        seen.push_back(bear().transform().position().z);
      }
    }
    return seen;
  }

  World world;
  GameObject* bear_ = &world.createObject("Remote");
  RemotePose pose;
  double now = 0.0;
};

TEST_F(RemotePoseTest, GlidesBetweenPacketsInSmallSteps) {
  std::vector<float> packets;
  for (int i = 0; i < 40; ++i) packets.push_back(static_cast<float>(i));  // 20 m/s
  const std::vector<float> seen = run(packets);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    // A packet's whole metre is spread over the frames: no frame moves the bear near a metre.
    EXPECT_LT(seen[i] - seen[i - 1], 0.75f) << "frame " << i;
  }
  EXPECT_NEAR(seen.back(), 39.0f, 2.5f);  // close behind the latest pose
}

TEST_F(RemotePoseTest, LatePacketsNeverPullTheBearBack) {
  // Packets 4 and 7 arrive after later ones; the stream also repeats one.
  const std::vector<float> seen = run({0, 1, 2, 3, 5, 6, 4, 8, 8, 9, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(pose.latest().z, 18.0f);
}

TEST_F(RemotePoseTest, ARestartPutsTheBearBackOnTheLineAtOnce) {
  std::vector<float> packets;
  for (int i = 0; i < 30; ++i) packets.push_back(900.0f + static_cast<float>(i));
  run(packets);
  ASSERT_GT(bear().transform().position().z, 900.0f);
  run({-25.0f});
  EXPECT_FLOAT_EQ(bear().transform().position().z, -25.0f);
}

TEST(RemotePoseAnyWay, BombsMayFlyBack) {
  World world;
  GameObject& bomb = world.createObject("Boom");
  RemotePose pose(false);
  pose.receive({0, 1, 10}, identityRotation(), 0.0);
  pose.receive({0, 1, 8}, identityRotation(), 0.05);
  for (int f = 1; f <= 60; ++f) pose.follow(bomb.transform(), 1.0f / 60.0f, 0.05 + f / 60.0);
  EXPECT_NEAR(bomb.transform().position().z, 8.0f, 0.05f);
}

}  // namespace
}  // namespace tb

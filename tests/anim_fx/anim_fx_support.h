#pragma once
// A world that tests step frame by frame.
#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace tb::test {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
  // Runs frames until `seconds` of game time have passed since the call.
  void run(double seconds, float dt = kFrame) {
    const double until = world.time().time + seconds - 1e-6;
    while (world.time().time < until) world.step(dt);
  }

  World world;
};

}  // namespace tb::test

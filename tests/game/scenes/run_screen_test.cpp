// What the run screen shows a player and what it keeps for a developer.
#include <algorithm>

#include "game/game_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "scenes/scene_catalog.h"
#include "world/personal_records.h"

namespace tb::testing {
namespace {

class RunScreen : public GameFixture {};

// The run's debug line ("DIE" and the like) is out of sight unless "debug.log_text" is 1.
TEST_F(RunScreen, TheDebugLineShowsOnlyWhenADeveloperAsks) {
  for (const char* setting : {"", "debug.log_text=0", "debug.log_text=1"}) {
    SCOPED_TRACE(setting);
    launchSettings.clear();
    if (*setting) launchSettings.push_back(setting);
    relaunch();
    runtime().start(scenes::kRunScene);
    frames(2);
    EXPECT_EQ(active("Canvas/LogText"), std::string(setting) == "debug.log_text=1");
    EXPECT_TRUE(bear().LogText) << "the run still writes to it";
  }
}

// The boost looks fast: the haze closes in and the view widens, easing in and back out again.
TEST_F(RunScreen, TheBoostNarrowsTheHazeAndWidensTheView) {
  runtime().start(scenes::kRunScene);
  frames(1);
  world().findObjectOfType<personalRecords>()->startPlay(0.0f);
  seconds(3.6f);
  const Camera& camera = *Camera::main(world());
  const float calmFov = camera.fieldOfView, calmFogEnd = camera.fogEnd;
  EXPECT_NEAR(calmFov, 55.0f, 0.01f);
  struct Step {
    bool boosting;
    float fov, fogEnd;
  };
  for (const Step& step : {Step{true, 72.0f, 75.0f}, Step{false, calmFov, calmFogEnd}}) {
    SCOPED_TRACE(step.boosting);
    bear().Supersonic = step.boosting;
    frames(6);
    const float between = camera.fieldOfView;
    EXPECT_GT(between, std::min(calmFov, 72.0f) + 0.5f) << "easing, not a jump";
    EXPECT_LT(between, std::max(calmFov, 72.0f) - 0.5f);
    for (int frame = 0; frame < 60; ++frame) {
      bear().Supersonic = step.boosting;
      bear().SupersonicDuration = bear().SupersonicDurationOri;
      frames(1);
    }
    EXPECT_NEAR(camera.fieldOfView, step.fov, 0.01f);
    EXPECT_NEAR(camera.fogEnd, step.fogEnd, 0.01f);
  }
}

}  // namespace
}  // namespace tb::testing

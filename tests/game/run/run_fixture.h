#pragma once
// A headless game on the run scene's stage (the scene without its track), driven frame by frame at 60 frames per
// second, with the recording platform services and a store in a fresh folder.
#include "game/game_fixture.h"
#include "run/ad_initiator.h"
#include "scenes/run/run_scene.h"
#include "scenes/scene_catalog.h"

namespace tb::testing {

class RunFixture : public GameFixture {
 protected:
  static constexpr int kStageScene = 90;

  void SetUp() override {
    GameFixture::SetUp();
    // The run controller on its own: flat ground, no track, obstacles or animals.
    world().scenes().add(kStageScene, "RunStage", scenes::buildRunStage);
  }

  // Loads the run stage and runs its first frame (the controller starts).
  void openScene() {
    runtime().start(kStageScene);
    frames(1);
  }
  // Opens the scene, starts a run from `startPoint` and waits out the countdown.
  void startRun(float startPoint = 0.0f) {
    openScene();
    bear().StartRunning(startPoint);
    seconds(3.6f);
  }
  // Puts the bear at a run distance without walking there.
  void moveTo(float metres) {
    TouchControl& c = bear();
    Vec3 p = c.transform().position();
    p.z = c.startKm + metres;
    c.transform().setPosition(p);
    frames(1);
  }
};

}  // namespace tb::testing

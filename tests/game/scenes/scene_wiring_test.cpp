// Every scene wires every reference its components register; the few left empty on purpose are
// named here with the reason.
#include "game/scenes/scene_wiring.h"

#include "game/game_fixture.h"
#include "run/touch_control2.h"

namespace tb::testing {
namespace {

class SceneWiring : public GameFixture {
 protected:
  void load(const char* scene) {
    ASSERT_TRUE(world().loadScene(scene)) << scene;
    world().applyPending();
  }
  // What the track's own templates leave empty.
  static void addTrackOnPurpose(std::map<std::string, std::string>& onPurpose) {
    const std::string noAlert = "the crossing animals of the track run without a warning marker";
    for (const char* band : {"Coast", "DarkWoods", "Desert", "Dunes", "Farmland", "Forest", "Meadow", "Mist", "Snow"})
      onPurpose[std::string(band) + "_Crossing/CrossingAnimal enemyCrossing.Alert"] = noAlert;
  }
};

TEST_F(SceneWiring, RunScene) {
  load("Run");
  std::map<std::string, std::string> onPurpose;
  addTrackOnPurpose(onPurpose);
  expectWired(world(), onPurpose);
}

// The run scene with the controller that reads the touches itself: a single run on the track.
TEST_F(SceneWiring, RunSceneWithTheSecondController) {
  prefs().setInt(keys::runController, 2);
  load("Run");
  ASSERT_NE(world().find("Bear")->getComponent<TouchControl2>(), nullptr);
  const std::string battle = "the second controller's scene is a single run";
  std::map<std::string, std::string> onPurpose = {
      {"Bear TouchControl2.BattleUIPanel", battle}, {"Bear TouchControl2.BattleUIDiePanel", battle},
      {"Bear TouchControl2.PlayerList", battle},    {"Bear TouchControl2.ReviveBar", battle},
      {"Bear TouchControl2.TrackBar", battle},      {"Bear TouchControl2.BattleBearEnergy", battle},
      {"Bear TouchControl2.ShopButon", battle},     {"Bear TouchControl2.FinnishKM", battle},
  };
  addTrackOnPurpose(onPurpose);
  expectWired(world(), onPurpose);
}

TEST_F(SceneWiring, WaitingRoomScenes) {
  for (const char* scene : {"level", "GameLevel"}) {
    load(scene);
    expectWired(world(), {});
  }
}

TEST_F(SceneWiring, TutorialScene) {
  load("Tutorial");
  // With an empty map, a single reference left empty fails the test.
  expectWired(world(), {});
}

TEST_F(SceneWiring, CustomScene) {
  load("Custom");
  expectWired(world(), {});
}

TEST_F(SceneWiring, DemoScene) {
  load("Demo");
  expectWired(world(), {});
}

}  // namespace
}  // namespace tb::testing

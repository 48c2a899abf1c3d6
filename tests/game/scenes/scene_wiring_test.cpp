// Every scene wires every reference its components register; the few left empty on purpose are
// named here with the reason.
#include "game/scenes/scene_wiring.h"

#include "game/game_fixture.h"

namespace tb::testing {
namespace {

class SceneWiring : public GameFixture {
 protected:
  void load(const char* scene) {
    ASSERT_TRUE(world().loadScene(scene)) << scene;
    world().applyPending();
  }
};

TEST_F(SceneWiring, RunScene) {
  load("Run");
  const std::string noAlert = "the crossing animals of the track run without a warning marker";
  std::map<std::string, std::string> onPurpose;
  for (const char* band : {"Coast", "DarkWoods", "Desert", "Dunes", "Farmland", "Forest", "Meadow", "Mist", "Snow"})
    onPurpose[std::string(band) + "_Crossing/CrossingAnimal enemyCrossing.Alert"] = noAlert;
  expectWired(world(), onPurpose);
}

TEST_F(SceneWiring, TutorialScene) {
  load("Tutorial");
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

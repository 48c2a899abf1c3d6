// Animals on the track (jumped over, run into with and without a potion or the boost, removed
// near tunnels), the penguin (appearance, catch, escape, its fast phase), the whale's report, the
// point of interest and the wanderers.
#include <cmath>
#include <functional>

#include "game/world/world_fixture.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/services/game_service_ids.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "run/in_game_tutorial.h"
#include "world/catchme.h"
#include "world/enemy_crossing.h"
#include "world/enemy_detection.h"
#include "world/in_tunnel_script.h"
#include "world/look_at_me.h"
#include "world/look_at_player.h"
#include "world/move_aroun.h"
#include "world/personal_records.h"
#include "world/show_near_player.h"
#include "world/spawn_bonus.h"

namespace tb::testing {
namespace {

// Puts animals, a penguin, a whale, a balloon and a wanderer near the bear and checks how each
// reacts as the distance changes. begin() gives a running bear on empty ground with the animal
// spawner off, so tests copy its template or build objects themselves, while penguins come from
// catchme once the bear reaches the distance in its spawn field. PenguinChaseTest adds the steps
// that bring a penguin onto the track. Outcomes show in refs that turn false on removal, in the
// coin count, and in prefs that last through the scene reload each begin() makes.
class WildlifeTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    prefs().setInt(keys::firstJump, 1);
    // With firstChase at 1 no hint panel holds the penguin. The hint test sets it back to 0 before
    // its run starts.
    prefs().setInt(keys::firstChase, 1);
  }
  void begin() {
    startRun();
    clearTrack();
    // The records would pay for milestones reached by moveTo() and spoil the coin counts. catchme
    // stays on, since it puts up the penguins.
    quiet<SpawnBonus, personalRecords, EnemyDetection>();
  }
  EnemyDetection& spawner() { return *world().findObjectOfType<EnemyDetection>(true); }
  catchme& penguins() { return *world().findObjectOfType<catchme>(); }
};

TEST_F(WildlifeTest, AnimalTouchedAtTheBearsHeightOrNot) {
  struct Case {
    const char* what;
    float bearY;
    bool supersonic, simulated;
    int potions;
    int slipTime;
    bool flies;
    bool removed;
    int potionsLeft;
  };
  const Case cases[] = {
      {"jumped over", 2.0f, false, false, 0, 0, false, true, 0},
      {"jumped over at the top of the hop", 3.85f, false, false, 0, 0, false, true, 0},
      {"run into", 1.25f, false, false, 0, 1, false, false, 0},
      {"run into, supersonic", 1.25f, true, false, 0, 0, false, false, 0},
      {"run into in the demonstration", 1.25f, false, true, 0, 0, false, false, 0},
      {"run into with an energy drink", 1.25f, false, false, 3, 0, true, true, 2},
      {"energy drink while supersonic", 1.25f, true, false, 1, 0, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    prefs().setInt(userKey(suffix::potion), c.potions);
    bear().ProcessItem();
    bear().Supersonic = c.supersonic;
    bear().simulatedRun = c.simulated;
    Vec3 at = bear().transform().position();
    bear().transform().setPosition({at.x, c.bearY, at.z});
    EXPECT_NE(world().findObjectOfType<EnemyDetection>(false), nullptr);
    EXPECT_NE(world().findObjectOfType<EnemyDetection>(true), nullptr);
    EXPECT_NE(world().findObjectOfType<MapGenerator>(true), nullptr);
    EXPECT_NE(world().findWithComponent("EnemyDetection"), nullptr);
    GameObject& animal = copyAt(spawner().enemyTemplate, {0.0f, 1.25f, at.z + 1.0f});
    const Ref<GameObject> ref = animal.ref();
    auto& crossing = *animal.getComponent<enemyCrossing>();
    crossing.isObstacle = true;
    frames(2);
    EXPECT_EQ(bear().slipTime, c.slipTime);
    EXPECT_EQ(crossing.hit, c.flies);
    EXPECT_EQ(prefs().getInt(userKey(suffix::potion)), c.potionsLeft);
    if (c.flies) {
      EXPECT_FALSE(bear().gameObject().find("ShockWave")->activeSelf() && c.potionsLeft == 0);
      EXPECT_GT(animal.transform().position().y, 1.25f) << "flung up and away";
    }
    seconds(1.1f);
    EXPECT_EQ(!ref, c.removed);
  }
}

// The scripted jump that follows pressed prompts clears a standing animal wherever along the hop it
// stands: under the rise, the top or the drop, the bear touches it from above, so the animal goes
// a second later and the bear runs on unharmed.
TEST_F(WildlifeTest, AnimalJumpedOverByTheScriptedJumpVanishes) {
  // A dry run finds the hop: where the bear leaves the ground and where it lands.
  auto jump = [this](const std::function<void()>& each) {
    begin();
    bear().speedContainer = 60.0f;  // as after pressed prompts
    bear().doJumps();
    for (int frame = 0; frame < 160; ++frame) {
      frames(1);
      each();
    }
  };
  float takeOff = 0.0f, landing = 0.0f, top = 0.0f;
  jump([&] {
    const Vec3 at = bear().transform().position();
    if (at.y > TouchControl::kGroundHeight + 0.01f) {
      if (takeOff == 0.0f) takeOff = at.z;
      landing = at.z;
      top = std::max(top, at.y);
    }
  });
  ASSERT_GT(landing - takeOff, 5.0f);
  ASSERT_GT(top, 3.0f) << "a hop high enough to clear the animal's body";
  for (const float along : {0.2f, 0.5f, 0.8f}) {
    SCOPED_TRACE(along);
    Ref<GameObject> ref;
    bool placed = false;
    jump([&] {
      if (placed) return;
      placed = true;
      GameObject& animal = copyAt(spawner().enemyTemplate, {0.0f, 1.25f, takeOff + along * (landing - takeOff)});
      animal.getComponent<enemyCrossing>()->isObstacle = true;
      ref = animal.ref();
    });
    EXPECT_FALSE(ref) << "gone a second after the bear passed over it";
    EXPECT_EQ(bear().slipTime, 0);
  }
}

// A crossing animal's tile is laid long before the bear gets there: the animal sleeps beside the
// lane until the bear is within 50 m, then sets off across it.
TEST_F(WildlifeTest, CrossingAnimalSetsOffOnlyWhenTheBearIsNear) {
  begin();
  GameObject* crossingTile = nullptr;
  for (const SpawnEnv& band : generator().SceneManager)
    for (const MapModel& model : band.ModelMap)
      if (model.prefObject && model.prefObject->name().find("_Crossing") != std::string::npos)
        crossingTile = model.prefObject.get();
  ASSERT_NE(crossingTile, nullptr);
  const float z = bear().transform().position().z + 120.0f;
  GameObject& tile = copyAt(crossingTile->ref(), {0.0f, 0.0f, z});
  GameObject* animal = tile.find("CrossingAnimal");
  ASSERT_NE(animal, nullptr);
  const float x0 = animal->transform().position().x;
  struct Step {
    float bearBefore;  // metres before the animal
    bool awake;
  };
  for (const Step& step : {Step{70.0f, false}, Step{55.0f, false}, Step{48.0f, true}}) {
    SCOPED_TRACE(step.bearBefore);
    placeBear(animal->transform().position().z - step.bearBefore);
    seconds(0.5f);
    EXPECT_EQ(animal->activeSelf(), step.awake);
    EXPECT_EQ(std::abs(animal->transform().position().x - x0) > 0.5f, step.awake) << "walking across";
  }
}

TEST_F(WildlifeTest, StandingAnimalMakesWayForATunnel) {
  for (bool tunnel : {false, true}) {
    SCOPED_TRACE(tunnel);
    begin();
    const float z = bear().transform().position().z;
    if (tunnel) {
      GameObject& zone = world().createObject("TunnelZone");
      zone.transform().setPosition({0.0f, 2.0f, z + 60.0f});
      auto& box = zone.addComponent<BoxCollider>();
      box.setTrigger(true);
      box.setSize({6.0f, 4.0f, 20.0f});
      zone.addComponent<inTunnelScript>();
    }
    GameObject& animal = copyAt(spawner().enemyTemplate, {0.0f, 1.25f, z + 90.0f});
    animal.getComponent<enemyCrossing>()->isObstacle = true;
    const Ref<GameObject> ref = animal.ref();
    frames(2);
    EXPECT_EQ(!ref, tunnel);
  }
}

TEST_F(WildlifeTest, FirstPenguinAppearsBesideTheTrackSomewhereFromThreeFiftyToFourFifty) {
  begin();
  const float due = penguins().spawn;
  EXPECT_GE(due, 350.0f);
  EXPECT_LE(due, 450.0f);
  moveTo(due - 2.0f);
  EXPECT_EQ(world().findByName("Penguin", false), nullptr);
  moveTo(due);
  GameObject* p = world().findByName("Penguin", false);
  ASSERT_NE(p, nullptr);
  const Vec3 bearAt = bear().transform().position();
  EXPECT_NEAR(p->transform().position().x, bearAt.x + 3.0f, 1e-3f);
  EXPECT_NEAR(p->transform().position().z, bearAt.z + 70.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p->transform().position().y, 4.0f);
  EXPECT_EQ(p->getComponent<Animator>()->speed, 0.0f) << "frozen until the bear comes near";
  EXPECT_FALSE(p->find("GameObject/chatBaloon")->activeSelf());
  EXPECT_NEAR(penguins().JumpPos.z, bearAt.z + 75.0f, 1e-3f);
}

TEST_F(WildlifeTest, PenguinOutrunBeforeItMetTheBearEscapesSoTheNextCanCome) {
  begin();
  moveTo(penguins().spawn);
  const Ref<GameObject> p = world().findByName("Penguin", false)->ref();
  // Read while the penguin is out, because spawn moves on when it goes. One due at 400 m is
  // followed by the next at 800 m at the earliest.
  const float spawnBefore = penguins().spawn;
  placeBear(p->transform().position().z + 300.0f);
  frames(1);
  EXPECT_FALSE(p);
  EXPECT_GE(penguins().spawn - spawnBefore, 400.0f);
  moveTo(penguins().spawn);
  EXPECT_NE(world().findByName("Penguin", false), nullptr);
}

class PenguinChaseTest : public WildlifeTest {
 protected:
  // Brings the penguin onto the track, with the chase on.
  GameObject& penguinOnTrack() {
    begin();
    moveTo(penguins().spawn);
    GameObject* p = world().findByName("Penguin", false);
    EXPECT_NE(p, nullptr);
    // From 12 m behind, the bear is near enough to wake the penguin but outside the 5 m that start
    // its fast phase. The jump gets up to 60 frames, which is one second.
    placeBear(p->transform().position().z - 12.0f);
    for (int i = 0; i < 60 && !penguins().jumpToTrack; ++i) frames(1);
    EXPECT_TRUE(penguins().jumpToTrack);
    EXPECT_TRUE(penguins().firstMeetPlayer);
    EXPECT_TRUE(p->find("GameObject/chatBaloon")->activeSelf());
    return *p;
  }
};

TEST_F(PenguinChaseTest, CaughtPenguinPaysFifteenHundredAtOnce) {
  GameObject& p = penguinOnTrack();
  const Ref<GameObject> ref = p.ref();
  const int before = coins();
  const float spawnBefore = penguins().spawn;
  // A gap of 1.5 m counts as caught within the next frame: the removal, the coins and both labels
  // are checked after that one frame.
  placeBear(p.transform().position().z - 1.5f);
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(coins(), before + 1500);
  EXPECT_EQ(world().find("Canvas/cointext")->getComponent<Text>()->text, std::to_string(before + 1500));
  EXPECT_EQ(world().find("Canvas/flyCoin/Text")->getComponent<Text>()->text, "+1500");
  // After a catch the next one comes 750 to 1150 m further on.
  EXPECT_GE(penguins().spawn - spawnBefore, 750.0f - 1e-3f);
  EXPECT_LE(penguins().spawn - spawnBefore, 1150.0f + 1e-3f);
  EXPECT_FALSE(bear().isEnemyNear);
}

TEST_F(PenguinChaseTest, PenguinThatRunsAwayPaysNothing) {
  GameObject& p = penguinOnTrack();
  const Ref<GameObject> ref = p.ref();
  const int before = coins();
  const float spawnBefore = penguins().spawn;
  // The penguin runs for 10 s, so it is still there at 9.9 s and gone at 10.1 s. At 16 m/s it
  // covers about 158 m by then, enough to be 100 m clear of the bear.
  seconds(9.9f);
  EXPECT_TRUE(ref);
  EXPECT_GT(ref->transform().position().z, bear().transform().position().z + 100.0f) << "it runs off at 16 m/s";
  seconds(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(coins(), before);
  EXPECT_GE(penguins().spawn - spawnBefore, 400.0f);
  EXPECT_LT(penguins().spawn - spawnBefore, 700.0f);
  EXPECT_NEAR(penguins().RunningTime, 10.0f, 1e-4f) << "restored for the next";
}

// The first chase waits for its hint to be closed; the next penguin chases at once.
TEST_F(PenguinChaseTest, TheChaseHintHoldsThePenguinOnceUntilClosed) {
  prefs().setInt(keys::firstChase, 0);
  GameObject& p = penguinOnTrack();
  seconds(0.6f);
  GameObject* panel = world().find("Canvas/InGameTutorialPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getComponent<inGameTutorial>()->index, 3);
  const float heldAt = p.transform().position().z;
  seconds(2.0f);
  EXPECT_NEAR(p.transform().position().z, heldAt, 1e-3f) << "held while the hint is open";
  ASSERT_TRUE(panel->find("Image/Close")->getComponent<Button>()->invoke());
  frames(1);
  EXPECT_EQ(prefs().getInt(keys::firstChase), 1);
  seconds(0.5f);
  EXPECT_GT(p.transform().position().z, heldAt + 1.0f) << "runs once it is closed";

  // This reloads the scene, so the references taken above must not be used after it. firstChase is
  // 1 in the prefs by now and survives the reload.
  penguinOnTrack();
  seconds(1.0f);
  EXPECT_EQ(world().find("Canvas/InGameTutorialPanel"), nullptr) << "the next penguin has no hint";
}

// A boosted bear leaves one penguin after another behind before the first chase hint is closed:
// one panel stays on screen, and closing it opens no other.
TEST_F(PenguinChaseTest, PenguinAfterPenguinKeepsOneChaseHintOpen) {
  prefs().setInt(keys::firstChase, 0);
  auto panels = [this] {
    int n = 0;
    for (inGameTutorial* h : world().findObjectsOfType<inGameTutorial>()) n += !h->gameObject().isDestroyed();
    return n;
  };
  GameObject* first = &penguinOnTrack();
  seconds(0.6f);
  ASSERT_EQ(panels(), 1);
  for (int penguin = 0; penguin < 3; ++penguin) {
    SCOPED_TRACE(penguin);
    const Ref<GameObject> gone = first->ref();
    placeBear(first->transform().position().z + 300.0f);
    frames(1);
    ASSERT_FALSE(gone) << "outrun";
    moveTo(penguins().spawn);
    first = world().findByName("Penguin", false);
    ASSERT_NE(first, nullptr);
    placeBear(first->transform().position().z - 12.0f);
    for (int i = 0; i < 60 && !penguins().jumpToTrack; ++i) frames(1);
    ASSERT_TRUE(penguins().jumpToTrack);
    seconds(1.0f);
    EXPECT_EQ(panels(), 1);
  }
  GameObject* panel = world().find("Canvas/InGameTutorialPanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->find("Image/Close")->getComponent<Button>()->invoke());
  seconds(1.0f);
  EXPECT_EQ(panels(), 0);
  EXPECT_EQ(prefs().getInt(keys::firstChase), 1);
}

// On the generated track the penguin runs on at 16 m/s over one tile join after another: no join
// may catch its body and stop it for the bear to pick up.
TEST_F(WildlifeTest, PenguinRunsAcrossTileJoinsAtFullSpeed) {
  startRun();
  quiet<SpawnBonus, personalRecords, EnemyDetection>();
  for (int seed = 0; seed < 4; ++seed) {
    SCOPED_TRACE(seed);
    // Walk up to the next penguin so the track is laid all the way as in a run.
    GameObject* p = nullptr;
    for (int frame = 0; frame < 4000 && !(p = world().findByName("Penguin", false)); ++frame) {
      placeBear(bear().transform().position().z + 1.0f);
      frames(1);
    }
    ASSERT_NE(p, nullptr);
    const Ref<GameObject> ref = p->ref();
    placeBear(p->transform().position().z - 12.0f);
    for (int i = 0; i < 90 && !penguins().jumpToTrack; ++i) frames(1);
    ASSERT_TRUE(penguins().jumpToTrack);
    frames(1);
    const float z0 = p->transform().position().z;
    // Far enough for several 24 m joins; the bear keeps its distance so the chase goes on.
    for (int frame = 0; frame < 4 * 60; ++frame) {
      frames(1);
      ASSERT_TRUE(ref);
      const float z = ref->transform().position().z;
      EXPECT_NEAR(z - z0, 16.0f * (frame + 1) / 60.0f, 0.5f) << "frame " << frame;
      if (std::abs(z - z0 - 16.0f * (frame + 1) / 60.0f) > 0.5f) break;
      placeBear(z - 20.0f);
      bear().speedContainer = 100.0f;  // a running bear: the chasing enemy stays behind
      bear().Supersonic = true;        // and animals crossing in the way of the test's bear let it by
    }
    EXPECT_NEAR(ref->transform().position().y, 1.25f, 1e-3f) << "on the track, not lifted over it";
    placeBear(ref->transform().position().z - 1.5f);  // caught, so the next one comes
    frames(1);
    ASSERT_FALSE(ref);
  }
}

TEST_F(PenguinChaseTest, OnlyTheFirstPenguinRunsFast) {
  GameObject& p = penguinOnTrack();
  // Within 5 m: the fast phase starts and lasts 2 s.
  placeBear(p.transform().position().z - 4.0f);
  frames(1);
  EXPECT_TRUE(penguins().doBoost);
  EXPECT_TRUE(bear().isEnemyNear);
  const float z0 = p.transform().position().z;
  // Half a second at 20 m/s gives 10 m. Together with the 1.6 s that follow, the phase passes its
  // 2 s, so timeBoost is down to 0.
  frames(30);
  EXPECT_NEAR(p.transform().position().z - z0, 20.0f * 0.5f, 0.5f);
  seconds(1.6f);
  EXPECT_EQ(penguins().timeBoost, 0.0f);
  // Then it no longer heads down the track: it turns to the bear, which soon has it.
  const Ref<GameObject> ref = p.ref();
  const int before = coins();
  // The bear may move as well, so the gap between the two, not the penguin's own position, shows
  // that they are closing in.
  const float gap = p.transform().position().z - bear().transform().position().z;
  frames(10);
  ASSERT_TRUE(ref);
  EXPECT_LT(p.transform().position().z - bear().transform().position().z, gap);
  seconds(3.0f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(coins(), before + 1500);
  EXPECT_EQ(penguins().timeBoost, 0.0f) << "never restored";
}

TEST_F(WildlifeTest, WhaleReportsItsEncounterOnceAnswered) {
  // The round without sign-in goes first: the check on reports looks at the running total, which
  // has to be still 0 then.
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn);
    prefs().deleteKey(keys::meetWhale);
    services().gameServices.setSignedIn(signedIn);
    begin();
    GameObject& whale = world().createObject("Whale");
    auto& a = whale.addComponent<Animator>();
    AnimatorController c("Whale");
    c.addLayer("Base").addState({.name = "whaleAnim", .length = 3.0f});
    a.setController(compileController(std::move(c)));
    auto& show = whale.addComponent<ShowNearPlayer>();
    // Counting the 20 m sideways, the whale is 82 m away here and 36 m away once the bear is
    // placed 30 m short of it, so the two checks fall on both sides of 50 m.
    whale.transform().setPosition(bear().transform().position() + Vec3(20.0f, 0.0f, 80.0f));
    frames(2);
    EXPECT_FALSE(a.enabled()) << "dormant beyond 50 m";
    placeBear(whale.transform().position().z - 30.0f);
    frames(3);
    EXPECT_EQ(a.enabled(), true);
    EXPECT_EQ(prefs().getInt(keys::meetWhale), signedIn ? 1 : 0);
    const int reports = services().gameServices.reports(GameServiceIds::achievement_whale_encounter);
    EXPECT_EQ(reports > 0, signedIn);
    frames(5);
    EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_whale_encounter), reports)
        << "no more reports once answered";
    (void)show;
  }
}

TEST_F(WildlifeTest, PointOfInterestTurnsTheCameraOnceThenEasesBack) {
  begin();
  GameObject& balloon = world().createObject("Balloon");
  auto& look = balloon.addComponent<lookAtMe>();
  balloon.transform().setPosition(bear().transform().position() + Vec3(-6.0f, 8.0f, 20.0f));
  frames(2);
  EXPECT_TRUE(look.doTrigerDistance);
  EXPECT_EQ(bear().offsetCamPlayer.y, 1.0f);
  EXPECT_EQ(bear().offsetCamPlayer.z, -10.0f);
  EXPECT_LT(bear().audioSource->pitch, 1.0f);
  // The look is over within this second, after which the camera offsets must be exactly 0. The
  // audio pitch eases back more slowly, so it gets another second and a tolerance.
  seconds(1.0f);
  EXPECT_EQ(look.lookDuration, 0.0f);
  EXPECT_EQ(bear().offsetCamPlayer.y, 0.0f);
  EXPECT_EQ(bear().offsetCamPlayer.z, 0.0f);
  seconds(1.0f);
  EXPECT_NEAR(bear().audioSource->pitch, 1.0f, 0.051f);
}

// A boosted bear reaches tiles laid a moment ago, before their dressing has grown in: every band
// tile brings its two roadside trees with it.
TEST_F(WildlifeTest, EveryBandTileComesWithItsRoadsideTrees) {
  startRun();
  int banded = 0;
  for (const Ref<GameObject>& tile : generator().go) {
    if (!tile || tile->name().find('_') == std::string::npos || tile->name().find("_Welcome") != std::string::npos)
      continue;
    SCOPED_TRACE(tile->name());
    ++banded;
    GameObject* roadside = tile->find("Roadside");
    ASSERT_NE(roadside, nullptr);
    EXPECT_EQ(roadside->childCount(), 2u);
  }
  EXPECT_GT(banded, 2);
}

// The balloon of a band's opening tile: while the camera turns to it and back, the running bear
// stays in the picture of an upright phone screen and of a landscape window.
TEST_F(WildlifeTest, TheBearStaysInFrameWhileTheCameraLooksAtTheBalloon) {
  for (const Vec2 screen : {Vec2(540.0f, 960.0f), Vec2(1280.0f, 720.0f)}) {
    SCOPED_TRACE(screen.x);
    begin();
    const Ref<GameObject>& opening = generator().SceneManager.front().firstMap;
    ASSERT_TRUE(opening);
    GameObject& tile = copyAt(opening, {0.0f, 0.0f, bear().transform().position().z + 60.0f});
    auto* look = tile.getComponentInChildren<lookAtMe>();
    ASSERT_NE(look, nullptr);
    bool looked = false;
    float worst = 1.0f;  // the bear's least margin to a screen edge, as a share of the screen
    for (int frame = 0; frame < 4 * 60; ++frame) {
      placeBear(bear().transform().position().z + 0.4f);  // 24 m/s, a steady run
      frames(1);
      looked = looked || look->doTrigerDistance;
      if (!look->doTrigerDistance) continue;
      const Vec3 body = bear().transform().position() + Vec3(0.0f, 0.2f, 0.0f);
      const Vec3 p = Camera::main(world())->worldToScreenPoint(body, screen);
      ASSERT_GT(p.z, 0.0f) << "in front of the camera, frame " << frame;
      worst = std::min({worst, p.x / screen.x, 1.0f - p.x / screen.x, p.y / screen.y, 1.0f - p.y / screen.y});
    }
    EXPECT_TRUE(looked);
    EXPECT_GT(worst, 0.08f) << "the bear's middle stays well inside the picture";
  }
}

TEST_F(WildlifeTest, WandererPicksAFreshDestinationEveryHalfSecondUntilItNoticesTheBear) {
  begin();
  GameObject& rabbit = world().createObject("Wanderer");
  rabbit.transform().setPosition({8.0f, 0.3f, bear().transform().position().z + 30.0f});
  auto& companion = rabbit.addComponent<LookAtPlayer>();
  auto& wander = rabbit.addComponent<MoveAroun>();
  frames(2);
  ASSERT_TRUE(wander.inGround);
  EXPECT_NEAR(wander.maxX, 10.0f, 0.1f);
  const Vec3 first = wander.destination;
  // This is just over one interval, so a new destination must have been chosen. Its x has to stay
  // between 0 and maxX.
  seconds(0.55f);
  EXPECT_NE(wander.destination, first);
  EXPECT_GE(wander.destination.x, 0.0f);
  EXPECT_LE(wander.destination.x, wander.maxX);
  // The flag sits on the companion component, and the wanderer on the same object must stand still
  // while it is set, down to the exact position.
  companion.islookAt = true;
  const Vec3 held = rabbit.transform().position();
  seconds(0.5f);
  EXPECT_EQ(rabbit.transform().position(), held);
}

}  // namespace
}  // namespace tb::testing

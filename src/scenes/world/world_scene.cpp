/*
 * Puts the generated world into a run scene whose bear and canvas already exist. buildWorld lays
 * the track through a new MapGenerator, then branches on the kind of run controller: without a
 * TouchControl it only makes the start button lay the track again and stops there. With one, it
 * adds the records and their panels and sends the start button through them. Prompts and wildlife
 * are then built once and shared by the obstacle spawner and the penguin chase, while the coin
 * bonus brings its own templates.
 */
#include "scenes/world/world_scene.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "run/touch_control.h"
#include "scenes/art/art.h"
#include "scenes/common/ui_kit.h"
#include "scenes/world/world_parts.h"
#include "scenes/world/world_sounds.h"
#include "world/catchme.h"
#include "world/enemy_detection.h"
#include "world/map_generator.h"
#include "world/obstacle_trigger.h"
#include "world/personal_records.h"
#include "world/spawn_bonus.h"

namespace tb::scenes {

namespace {

using world::burstTemplate;

// Plain arrays, because burstTemplate takes its colour by reference to exactly four floats; an
// array of another length would not compile.
constexpr float kGold[4] = {1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kPuff[4] = {0.85f, 0.85f, 0.8f, 0.8f};

// The prompt object the spawner puts in front of the bear: its volume meets the bear at once.
Ref<GameObject> obstaclePrompt(World& world, const world::Prompts& prompts, const TouchControl& control) {
  GameObject& t = world.createTemplate("ObstaclePrompt");
  auto& box = t.addComponent<BoxCollider>();
  // As a trigger the box reports the overlap without stopping the bear. Its side of 3 reaches 1.5
  // each way from the prompt's origin.
  box.setTrigger(true);
  box.setSize({3.0f, 3.0f, 3.0f});
  auto& o = t.addComponent<obstacleTrigger>();
  o.TouchButton = prompts.prompt;
  o.touchBlock = prompts.block;
  o.JumpInfo = prompts.praise;
  o.touchClip = world::worldClip("prompt tap");
  o.failClip = world::worldClip("prompt fail");
  o.InGameTutorialIcon = "finger";
  o.InGameTutorialIcon2 = "heart";
  o.tutJump = control.inGameTutorialPanel;
  return t.ref();
}

void obstacleSpawner(World& world, GameObject& bear, const world::Prompts& prompts, const world::Wildlife& life,
                     const TouchControl& control) {
  // It runs with the bear: "ahead" is the bear's forward axis.
  GameObject& o = world.createObject("EnemyDetection", &bear);
  auto& spawner = o.addComponent<EnemyDetection>();
  spawner.obstacleTemplate = obstaclePrompt(world, prompts, control);
  spawner.enemyTemplate = life.standingAnimal;
  spawner.enemyTemplate2 = life.standingAnimalFar;
}

void penguinChase(World& world, const world::Prompts& prompts, const world::Wildlife& life,
                  const TouchControl& control) {
  GameObject& o = world.createObject("PenguinSpawner");
  auto& c = o.addComponent<catchme>();
  c.SpawnObject = {life.penguin};
  c.getEffect = burstTemplate(world, "PenguinGone", 40, 1.0f, kGold);
  c.BonusUnlock = world::buildSignTemplate(world, "PenguinBonusSign", "PENGUIN CAUGHT! +1500");
  c.tutJump = control.inGameTutorialPanel;
  c.touchBlock = prompts.block;
  c.InGameTutorialIcon = "coin";
}

// The lift moves the art and leaves the root where the spawner puts it. For a root at height 1.25,
// a lift of -1.25 brings the art's origin down to 0, and -0.9 leaves it at 0.35.
Ref<GameObject> coinBonus(World& world, const char* name, const Vec3& lift) {
  GameObject& t = world.createTemplate(name);
  GameObject& art = art::buildCoinBonus(world, t, "");
  art.transform().setLocalPosition(lift);
  // The value label moves up to the root as "Text".
  if (GameObject* value = art.find("CoinValue")) {
    value->setName("Text");
    // This comes after the lift, so the label is already in its lowered place when it leaves the
    // art.
    value->setParent(&t, true);
  }
  return t.ref();
}

void coinBonuses(World& world, GameObject& canvas) {
  GameObject& o = world.createObject("CoinBonusSpawner");
  auto& s = o.addComponent<SpawnBonus>();
  // The coin floats at waist height of a bear whose origin is 1.25 above the ground.
  s.SpawnObject = {coinBonus(world, "CoinBonus", {0.0f, -1.25f, 0.0f}),
                   coinBonus(world, "CoinBonusHigh", {0.0f, -0.9f, 0.0f})};
  s.getEffect = burstTemplate(world, "CoinSparkle", 12, 0.8f, kGold);
  s.loseEffect = burstTemplate(world, "CoinLost", 16, 0.6f, kPuff);
  s.loseEffectSound = world::worldClip("coin lost");
  GameObject& gain = ui::label(canvas, {.name = "CoinGain",
                                        .at = {360.0f, -380.0f},
                                        .size = {240.0f, 70.0f},
                                        .fontSize = 52,
                                        .colour = {1.0f, 0.85f, 0.2f, 1.0f}});
  gain.setActive(false);
  s.effectGetCoin = gain.ref();
}

}  // namespace

void buildWorld(World& world, RunSceneRefs& refs) {
  GameObject* bear = refs.bear;
  // A missing bear also ends up as a null runner, so the test below covers both cases.
  RunController* runner = bear ? bear->getComponent<RunController>() : nullptr;
  if (!runner || !refs.canvas) {
    // Leaving here changes nothing in the scene: the flat ground stays and refs.generator keeps
    // the value it came with.
    logWarning("world: the run scene has no bear or no canvas; no track");
    return;
  }
  // The generated track replaces the run scene's flat stand-in ground.
  if (GameObject* flat = world.find("Ground")) world.destroy(*flat);

  const Ref<GameObject> hit = world::buildHitEffect(world);
  GameObject& generatorObject = world.createObject("MapGenerator");
  auto& generator = generatorObject.addComponent<MapGenerator>();
  generator.Score = runner->Score;
  world::buildTrack(world, generator, hit);
  // Set before the controllers part ways, so the caller gets the generator with either form.
  refs.generator = &generatorObject;

  // What lives on the track works with the tap areas' controller only; the second form's run
  // has the track and its scenery, and its start button lays the track afresh.
  TouchControl* control = dynamic_cast<TouchControl*>(runner);
  if (!control) {
    // Listeners already on the button stay, and loadMap joins them. The handle is looked up at the
    // click, so a generator that is gone by then is skipped.
    if (GameObject* start = refs.startButton)
      if (Button* button = start->getComponent<Button>())
        button->onClick.addListener([g = Ref<MapGenerator>(&generator)] {
          if (MapGenerator* m = g.get()) m->loadMap();
        });
    return;
  }
  // Must be on the generator before buildRecordsInterface, which fetches this component from the
  // object and fills its references.
  auto& records = generatorObject.addComponent<personalRecords>();
  records.newrecordClip = world::worldClip("new record");
  world::buildRecordsInterface(world, *refs.canvas, *control, generatorObject);

  if (GameObject* start = refs.startButton)
    if (Button* button = start->getComponent<Button>()) {
      button->onClick.removeAllListeners();
      // The start point is captured by value because the listener outlives this call and must not
      // reach back into refs.
      button->onClick.addListener([r = Ref<personalRecords>(&records), point = refs.plainStartPoint] {
        if (personalRecords* p = r.get()) p->startPlay(point);
      });
    }

  const world::Prompts prompts = world::buildPrompts(world);
  const world::Wildlife life = world::buildWildlife(world, hit);
  obstacleSpawner(world, *bear, prompts, life, *control);
  penguinChase(world, prompts, life, *control);
  coinBonuses(world, *refs.canvas);
}

}  // namespace tb::scenes

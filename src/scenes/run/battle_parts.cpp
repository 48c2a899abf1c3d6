// The battle's pieces of the run scene: its templates, the components on "_NetworkManager" that
// make networked objects, seat bots and run the items, the shield's countdown on the bear, and
// the battle HUD's energy bar and track bar (hidden until a race shows them), the run
// controller's battle screens, and the room controller with the lobby.
#include "scenes/run/battle_parts.h"

#include "battle/bots/bot_spawner.h"
#include "battle/bots/training_room.h"
#include "battle/hud/battle_track.h"
#include "battle/hud/bear_energy.h"
#include "battle/items/battle_items.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/touch_control.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/battle_lobby_ui.h"
#include "scenes/run/battle_screens.h"
#include "scenes/run/battle_templates.h"
#include "scenes/run/battle_tuning.h"

namespace tb::scenes::run {

namespace {

// The static local compiles the controller on the first call and hands the same one to later
// callers. The layer has one state and no transitions, so the animator rests in Idle whatever the
// bool holds.
std::shared_ptr<const AnimatorController> energyController() {
  static const auto shared = [] {
    AnimatorController c("Energy");
    c.addBool("Empty");
    c.addLayer("Base").addState({.name = "Idle"});
    return compileController(std::move(c));
  }();
  return shared;
}

// Puts the bar and its notice on the canvas and ties both to a BearEnergy component on the bar.
// The run controller keeps only the bar's handle; the notice is reached through the component.
void energyBar(GameObject& canvas, TouchControl& c) {
  GameObject& bar = ui::image(canvas, {.name = "BattleBearEnergy",
                                       .at = {360.0f, -262.0f},
                                       .size = {kEnergyBarWidth, 22.0f},
                                       .sprite = "bar",
                                       .colour = {0.1f, 0.1f, 0.15f, 0.6f}});
  // Centred in the bar: half of 300 across and 11 down. At 294 by 16 it leaves a rim of 3 units on
  // all four sides, which a change to the bar's size has to keep.
  GameObject& fill = ui::image(bar, {.name = "Fill",
                                     .at = {kEnergyBarWidth * 0.5f, -11.0f},
                                     .size = {kEnergyBarWidth - 6.0f, 16.0f},
                                     .sprite = "bar",
                                     .colour = {0.35f, 0.9f, 0.35f, 1.0f}});
  // A horizontal fill shows the level by drawing part of the picture, so the rectangle keeps its
  // full width.
  fill.getComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
  bar.addComponent<Animator>(energyController());
  auto& energy = bar.addComponent<BearEnergy>();
  energy.plyr = Ref<TouchControl>(&c);
  // The notice is a child of the canvas, not of the bar, so it needs its own hiding here and does
  // not appear merely because the bar is shown.
  energy.notifBear = ui::hidden(ui::label(canvas, {.name = "EnergyNotice",
                                                   .text = "Energy full!",
                                                   .at = {360.0f, -300.0f},
                                                   .size = {400.0f, 40.0f},
                                                   .fontSize = 28}));
  c.BattleBearEnergy = ui::hidden(bar);
}

// The track bar's prize: "ingame" while a race runs.
std::shared_ptr<const AnimatorController> trackPrizeController() {
  static const auto shared = [] {
    AnimatorController c("TrackPrize");
    c.addBool("ingame");
    AnimatorLayer& base = c.addLayer("Base");
    base.addState({.name = "Idle"}).addState({.name = "InGame"});
    // The bool drives both directions. Without the second transition the prize would stay in
    // InGame once the bool is cleared.
    base.addTransition({.from = "Idle", .to = "InGame", .conditions = {AnimatorCondition::isTrue("ingame")}});
    base.addTransition({.from = "InGame", .to = "Idle", .conditions = {AnimatorCondition::isFalse("ingame")}});
    return compileController(std::move(c));
  }();
  return shared;
}

// Makes a template, not an icon on the bar: BattleTrack receives the reference and the bar starts
// with no icons under it.
Ref<GameObject> trackIcon(World& world, const char* name, float size) {
  GameObject& t = world.createTemplate(name);
  auto& rect = t.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = Vec2(0.5f, 0.0f);  // climbs from the bar's foot
  // Both anchors lie on one point, so the delta is the whole size: 34 gives a square of 34 by 34.
  rect.sizeDelta = Vec2(size);
  t.addComponent<Image>().sprite = "circle";
  return t.ref();
}

// Has to run before buildBattleScreens, whose finish label is hung on c.TrackBar and is left out
// when that reference is empty.
void trackBar(World& world, GameObject& canvas, TouchControl& c) {
  GameObject& bar = ui::image(canvas, {.name = "TrackBar",
                                       .at = kTrackBarAt,
                                       .size = {kTrackBarWidth, kTrackBarHeight},
                                       .anchor = {1.0f, 1.0f},
                                       .sprite = "bar",
                                       .colour = kTrackBarColour});
  // Starts empty at the bar's foot: zero height, 551.9 down, and 7 across, the middle of the 14
  // unit bar. The width of 7.8 leaves 3.1 free on either side. The pivot set below holds the foot
  // still as height is added; a centred one would push half the growth under the bar.
  GameObject& progress = ui::image(
      bar, {.name = "image", .at = {7.0f, -kTrackBarHeight}, .size = {7.8f, 0.0f}, .colour = {1.0f, 0.8f, 0.2f, 1.0f}});
  progress.getComponent<RectTransform>()->pivot = Vec2(0.5f, 0.0f);  // grows upwards
  GameObject& win = ui::element(bar, {.name = "WIN", .at = {-60.0f, 0.0f}, .size = {120.0f, 50.0f}});
  win.addComponent<Animator>(trackPrizeController());
  ui::label(win, {.name = "Text2", .text = "0", .at = {60.0f, -25.0f}, .size = {120.0f, 50.0f}, .fontSize = 30});
  auto& track = bar.addComponent<BattleTrack>();
  track.plyr = Ref<TouchControl>(&c);
  // The two icons differ in size so they can be told apart: on a bar 14 wide, the 34 one overhangs
  // by 10 on each side and the 26 one by 6.
  track.IconTrackYou = trackIcon(world, "IconTrackYou", 34.0f);
  track.IconTrackOther = trackIcon(world, "IconTrackOther", 26.0f);
  c.TrackBar = ui::hidden(bar);
}

// The shield's seconds, over the bear's shield bubble.
void shieldCountdown(World& world, TouchControl& c) {
  // The bubble is looked up by name under the run controller's object. If it is not there, the
  // countdown is skipped and the rest of the battle is still built.
  GameObject* wave = c.gameObject().find("ShockWave");
  if (!wave) return;
  // As a child of the bubble, the text moves with it and is visible only while the bubble is
  // active.
  GameObject& text = world.createObject("TextText", wave);
  text.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  auto& label = text.addComponent<TextLabel3D>();
  label.size = 0.45f;
  label.background = {1.0f, 1.0f, 1.0f, 0.85f};
  label.color = {0.1f, 0.3f, 0.6f, 1.0f};
}

}  // namespace

// The order matters: the templates come first because the manager's components and the lobby take
// references to them, then the manager, and the canvas parts last.
void buildBattleParts(World& world, TouchControl& control) {
  const BattleTemplates templates = buildBattleTemplates(world, control);
  GameObject* manager = world.findByName(battle::kNetworkManager);
  // A manager already in the scene is used as found: its active state and control.networkControl
  // are left alone. Only one created here is switched off and handed to the run controller.
  if (!manager) {
    manager = &world.createObject(std::string(battle::kNetworkManager));
    manager->setActive(false);  // the run controller switches it on for a battle
    control.networkControl = manager->ref();
  }
  manager->addComponent<NetworkedObjects>().templates = templates.networked;
  // The bot is passed by name, unlike the list of references above. The name is the constant
  // bearTemplate is given for the bot, so the two cannot drift apart.
  manager->addComponent<BotSpawner>().botTemplate = kBotTemplate;
  manager->addComponent<BattleItems>();
  manager->addComponent<TrainingRoom>();
  buildBattleLobby(world, *manager, control, templates.avatar);
  shieldCountdown(world, control);
  // Without a canvas the bars and screens are left out, and the references they would set on the
  // run controller stay as they were.
  if (GameObject* canvas = world.find("Canvas")) {
    energyBar(*canvas, control);
    trackBar(world, *canvas, control);
    buildBattleScreens(*canvas, control);
  }
}

}  // namespace tb::scenes::run

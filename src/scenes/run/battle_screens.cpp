// The run controller's battle screens. Taps pass through the battle panel (the bear is tapped
// up to speed during the countdown) and through the die panel while the bear lies knocked down
// (its picture is off then); the results' picture dims the race and holds the taps.
//
// The buttons of the room flow (ready, cancel, give up, ready again) are the room controller's
// to bind; the settings panel's own buttons and sliders the run controller binds at its start.
#include "scenes/run/battle_screens.h"

#include "platform/anim/animator_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/touch_control.h"
#include "scenes/common/state_pulse.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/battle_tuning.h"
#include "sharing/screenshoot.h"

namespace tb::scenes::run {

namespace {

const Colour kGold{1.0f, 0.84f, 0.25f, 1.0f};
const Colour kCard{0.12f, 0.15f, 0.24f, 0.88f};
// The prize card's own shade, opaque: in the lobby it lies across the run's boost gauge, which
// showed through the see-through card as a dark stripe under "PRIZE".
const Colour kPrizeCard{0.17f, 0.23f, 0.33f, 1.0f};
// The panels' parts hang from the top centre, so they stay in the middle of a wide window; x is
// from the centre line.
const Vec2 kTopCentre{0.5f, 1.0f};

// A one-parameter animator: `parameter` (a trigger, or a bool when `isBool`) puts it in the
// state `state`, which the element's pulse shows.
std::shared_ptr<const AnimatorController> cheerController(const char* name, const char* parameter, bool isBool,
                                                          const char* state, float seconds) {
  AnimatorController c(name);
  AnimatorLayer& base = c.addLayer("Base");
  base.addState({.name = "Idle"}).addState({.name = state, .length = seconds, .loop = isBool});
  if (isBool) {
    c.addBool(parameter);
    base.addTransition({.from = "Idle", .to = state, .conditions = {AnimatorCondition::isTrue(parameter)}});
    base.addTransition({.from = state, .to = "Idle", .conditions = {AnimatorCondition::isFalse(parameter)}});
  } else {
    c.addTrigger(parameter);
    base.addTransition({.from = "Idle", .to = state, .conditions = {AnimatorCondition::trigger(parameter)}});
    base.addTransition({.from = state, .to = "Idle", .exitTime = 1.0f});
  }
  return compileController(std::move(c));
}

void cheers(GameObject& element, std::shared_ptr<const AnimatorController> controller, const char* state) {
  element.addComponent<Animator>(std::move(controller));
  element.addComponent<StatePulse>().states = {state};
}

// The pot: a trophy, the word and the coins.
GameObject& prizeCard(GameObject& parent, Vec2 at) {
  GameObject& win = ui::image(
      parent, {.name = "WIN", .at = at, .size = {380.0f, 120.0f}, .anchor = kTopCentre, .colour = kPrizeCard});
  ui::image(win,
            {.name = "Trophy", .at = {60.0f, -60.0f}, .size = {80.0f, 80.0f}, .sprite = "trophy", .colour = kGold});
  ui::label(win, {.name = "Caption", .text = "PRIZE", .at = {160.0f, -34.0f}, .size = {140.0f, 40.0f}, .fontSize = 26});
  ui::image(win, {.name = "Coin", .at = {130.0f, -82.0f}, .size = {40.0f, 40.0f}, .sprite = "coin", .colour = kGold});
  ui::label(win, {.name = "Text2",
                  .text = "0",
                  .at = {250.0f, -82.0f},
                  .size = {200.0f, 50.0f},
                  .fontSize = 40,
                  .alignment = TextAnchor::MiddleLeft,
                  .colour = kGold});
  return win;
}

void settingsRow(GameObject& panel, float y, const char* caption, const char* text, const char* slider, float min,
                 float max) {
  ui::label(panel, {.name = std::string(caption),
                    .text = caption,
                    .at = {120.0f, y},
                    .size = {180.0f, 50.0f},
                    .fontSize = 30,
                    .alignment = TextAnchor::MiddleLeft});
  ui::label(panel, {.name = text,
                    .text = "0",
                    .at = {430.0f, y},
                    .size = {200.0f, 50.0f},
                    .fontSize = 34,
                    .alignment = TextAnchor::MiddleRight,
                    .colour = kGold});
  ui::slider(panel,
             {.name = slider, .at = {280.0f, y - 55.0f}, .size = {440.0f, 22.0f}, .minValue = min, .maxValue = max});
}

// The gear for the room's owner or a lone player, with the settings panel it opens.
void roomSettings(GameObject& battle) {
  GameObject& gear = ui::button(battle, {.name = "Button",
                                         .at = {-80.0f, -300.0f},
                                         .size = {100.0f, 100.0f},
                                         .anchor = {1.0f, 1.0f},
                                         .colour = ui::kWhite,
                                         .sprite = "gear"});
  // Opened over the middle of the screen (the gear's top-left corner sits at 590, -250).
  GameObject& panel = ui::panel(gear, {.name = "Image", .at = {-230.0f, -390.0f}, .size = {560.0f, 640.0f}});
  ui::label(panel, {.name = "Title", .text = "ROOM SETTINGS", .at = {280.0f, -55.0f}, .size = {460.0f, 60.0f}});
  settingsRow(panel, -140.0f, "Distance", "textDistance", "SliderDist", kSettingsDistanceMin, kSettingsDistanceMax);
  settingsRow(panel, -280.0f, "Players", "textUser", "SliderUser", kSettingsSeatsMin, kSettingsSeatsMax);
  settingsRow(panel, -420.0f, "Bet", "textBet", "SliderBet", kSettingsBetMin, kSettingsBetMax);
  ui::button(panel, {.name = "Button", .caption = "APPLY", .at = {280.0f, -565.0f}, .size = {260.0f, 90.0f}});
  ui::button(panel, {.name = "close",
                     .caption = "X",
                     .at = {520.0f, -40.0f},
                     .size = {64.0f, 64.0f},
                     .colour = {0.9f, 0.35f, 0.3f, 1.0f},
                     .sprite = "circle"});
  gear.setActive(false);  // the lobby shows it to whom it is for
}

void battlePanel(GameObject& canvas, TouchControl& c) {
  GameObject& battle = ui::stretched(canvas, {.name = "BattleUIPanel"});

  GameObject& win = prizeCard(battle, {0.0f, -250.0f});  // above the player list
  cheers(win, cheerController("PrizeCheer", "winner", false, "Cheer", 0.8f), "Cheer");

  GameObject& waiting = ui::image(battle, {.name = "Waiting",
                                           .at = {0.0f, -820.0f},
                                           .size = {560.0f, 260.0f},
                                           .anchor = kTopCentre,
                                           .colour = kCard,
                                           .catchesTaps = true});
  ui::label(waiting, {.name = "Text",
                      .text = "Waiting for other players...",
                      .at = {280.0f, -70.0f},
                      .size = {500.0f, 60.0f},
                      .fontSize = 34});
  ui::button(waiting, {.name = "cancel",
                       .caption = "CANCEL",
                       .at = {280.0f, -185.0f},
                       .size = {260.0f, 90.0f},
                       .colour = {0.9f, 0.4f, 0.35f, 1.0f}});

  GameObject& ready = ui::button(battle, {.name = "Ready",
                                          .caption = "",
                                          .at = {0.0f, -820.0f},
                                          .size = {440.0f, 180.0f},
                                          .anchor = kTopCentre,
                                          .colour = {0.35f, 0.8f, 0.4f, 1.0f}});
  ui::label(ready, {.name = "Caption",
                    .text = "READY",
                    .at = {220.0f, -62.0f},
                    .size = {400.0f, 80.0f},
                    .fontSize = 64,
                    .colour = ui::kDark});
  ui::image(ready,
            {.name = "Coin", .at = {170.0f, -135.0f}, .size = {40.0f, 40.0f}, .sprite = "coin", .colour = kGold});
  ui::label(ready, {.name = "TextBet",
                    .text = "0",
                    .at = {260.0f, -135.0f},
                    .size = {140.0f, 44.0f},
                    .fontSize = 36,
                    .alignment = TextAnchor::MiddleLeft,
                    .colour = ui::kDark});
  cheers(ready, cheerController("ReadyPress", "click", false, "Pressed", 0.3f), "Pressed");

  GameObject& count = ui::element(
      battle, {.name = "StartCount", .at = {0.0f, -800.0f}, .size = {520.0f, 260.0f}, .anchor = kTopCentre});
  count.addComponent<AudioSource>().playOnAwake = false;
  ui::label(count, {.name = "count",
                    .text = "3",
                    .at = {260.0f, -130.0f},
                    .size = {520.0f, 260.0f},
                    .fontSize = 200,
                    .colour = kGold});
  count.setActive(false);

  roomSettings(battle);
  c.BattleUIPanel = ui::hidden(battle);
}

void diePanel(GameObject& canvas, TouchControl& c) {
  GameObject& die = ui::stretched(canvas, {.name = "BattleUIDiePanel"});
  auto& dim = die.addComponent<Image>();
  dim.color = {0.03f, 0.04f, 0.08f, 0.6f};
  dim.raycastTarget = true;
  dim.setEnabled(false);  // on with the results only

  ui::image(die, {.name = "Image",
                  .at = {0.0f, -140.0f},
                  .size = {130.0f, 130.0f},
                  .anchor = kTopCentre,
                  .sprite = "star",
                  .colour = kGold});
  ui::label(die, {.name = "TextWinLose",
                  .text = "",
                  .at = {0.0f, -320.0f},
                  .size = {640.0f, 130.0f},
                  .anchor = kTopCentre,
                  .fontSize = 110});
  GameObject& win = prizeCard(die, {0.0f, -470.0f});
  cheers(win, cheerController("PrizeFly", "winfly", true, "Fly", 0.7f), "Fly");
  win.setActive(false);  // the winner's results show it
  ui::button(die, {.name = "ReadyAgain",
                   .caption = "READY AGAIN",
                   .at = {0.0f, -620.0f},
                   .size = {420.0f, 110.0f},
                   .anchor = kTopCentre,
                   .colour = {0.35f, 0.8f, 0.4f, 1.0f}});
  ui::button(die, {.name = "BtnGiveUp",
                   .caption = "Give Up",
                   .at = {-90.0f, -750.0f},
                   .size = {300.0f, 100.0f},
                   .anchor = kTopCentre,
                   .colour = {0.9f, 0.4f, 0.35f, 1.0f}});
  GameObject& share = ui::button(die, {.name = "ShareButton",
                                       .at = {160.0f, -750.0f},
                                       .size = {100.0f, 100.0f},
                                       .anchor = kTopCentre,
                                       .colour = ui::kWhite,
                                       .sprite = "share"});
  if (auto* shot = canvas.getComponent<Screenshoot>())
    share.getComponent<Button>()->onClick.addListener(boundTo(*shot, &Screenshoot::shareScreen));
  c.BattleUIDiePanel = ui::hidden(die);
}

void reviveBar(GameObject& canvas, TouchControl& c) {
  GameObject& bar = ui::element(canvas, {.name = "ReviveBar", .at = {360.0f, -1010.0f}, .size = {460.0f, 110.0f}});
  ui::label(bar, {.name = "Text",
                  .text = "Tap tap tap to get up!",
                  .at = {230.0f, -30.0f},
                  .size = {460.0f, 50.0f},
                  .fontSize = 34});
  ui::image(bar, {.name = "Back",
                  .at = {230.0f, -80.0f},
                  .size = {kReviveBarWidth + 16.0f, 30.0f},
                  .sprite = "bar",
                  .colour = {0.1f, 0.1f, 0.15f, 0.7f}});
  ui::image(bar, {.name = "image",
                  .at = {230.0f - kReviveBarWidth * 0.5f, -80.0f},
                  .size = {0.0f, 17.52f},
                  .pivot = {0.0f, 0.5f},
                  .sprite = "bar",
                  .colour = {0.4f, 0.9f, 0.45f, 1.0f}});
  c.ReviveBarWidth = kReviveBarWidth;
  c.ReviveBar = ui::hidden(bar);
}

// The race's length over the top of the track bar, which climbs to it (shown with the bar).
void finishLabel(TouchControl& c) {
  GameObject* bar = c.TrackBar.get();
  if (!bar) return;
  // Right-aligned over the bar, inside the screen's edge.
  ui::label(*bar, {.name = "FinishCaption",
                   .text = "FINISH",
                   .at = {-38.0f, 62.0f},
                   .size = {120.0f, 30.0f},
                   .fontSize = 22,
                   .alignment = TextAnchor::MiddleRight});
  GameObject& km = ui::label(*bar, {.name = "FinnishKM",
                                    .text = "",
                                    .at = {-38.0f, 30.0f},
                                    .size = {120.0f, 36.0f},
                                    .fontSize = 30,
                                    .alignment = TextAnchor::MiddleRight,
                                    .colour = kGold});
  c.FinnishKM = km.ref();
}

}  // namespace

void raiseBattleScreens(TouchControl& control) {
  for (const Ref<GameObject>* screen : {&control.BattleUIPanel, &control.ReviveBar, &control.BattleUIDiePanel})
    if (GameObject* o = screen->get(); o && o->parent()) o->setSiblingIndex(o->parent()->children().size() - 1);
}

void buildBattleScreens(GameObject& canvas, TouchControl& control) {
  battlePanel(canvas, control);
  diePanel(canvas, control);
  reviveBar(canvas, control);
  finishLabel(control);
  if (GameObject* shop = canvas.find("StartPointPanel/ShopButton")) control.ShopButon = shop->ref();
}

}  // namespace tb::scenes::run

// What the run screen shows while running: the two tap areas under everything (for the form that
// has them), the distance,
// the speed bar and boost gauge, coins and consumables, finger markers, tips, the countdown and
// the two jump buttons.
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/image.h"
#include "run/debug_text.h"
#include "run/jump_buttons.h"
#include "run/tap_area.h"
#include "run/touch_control.h"
#include "run/touch_control2.h"
#include "scenes/common/state_label.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/bear_animator.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

using ui::hidden;
using ui::kClear;

// The anchors split the canvas at half its width: left runs from 0 to 0.5, right from 0.5 to 1,
// both over the full height. The halves meet without gap or overlap, so a tap belongs to one foot.
void tapArea(GameObject& canvas, const char* name, bool right, TouchControl& control) {
  GameObject& area = ui::stretched(
      canvas, {.name = name, .anchorMin = {right ? 0.5f : 0.0f, 0.0f}, .anchorMax = {right ? 1.0f : 0.5f, 1.0f}});
  auto& img = area.addComponent<Image>();
  img.color = kClear;  // invisible, but it catches the taps
  auto& tap = area.addComponent<TapArea>();
  tap.rightFoot = right;
  tap.control = Ref<TouchControl>(&control);
}

void speedBar(GameObject& canvas, RunController& c) {
  GameObject& bar = ui::element(canvas, {.name = "SpeedBar", .at = {360.0f, -200.0f}, .size = {360.0f, 26.0f}});
  // Segments first: the bar shows the first `level` children, and keeps "sp" and "sp2".
  for (int i = 0; i < 8; ++i) {
    const float warm = static_cast<float>(i) / 7.0f;
    ui::image(bar, {.name = std::to_string(i + 1),
                    .at = {24.0f + 44.0f * static_cast<float>(i), -13.0f},
                    .size = {40.0f, 20.0f},
                    .sprite = "bar",
                    .colour = {0.35f + 0.65f * warm, 0.85f - 0.55f * warm, 0.25f, 1.0f}});
  }
  ui::image(bar, {.name = "sp",
                  .at = {180.0f, -13.0f},
                  .size = {364.0f, 28.0f},
                  .sprite = "bar",
                  .colour = {1.0f, 1.0f, 1.0f, 0.18f}});
  ui::image(bar, {.name = "sp2",
                  .at = {384.0f, -13.0f},
                  .size = {26.0f, 26.0f},
                  .sprite = "star",
                  .colour = {1.0f, 0.85f, 0.3f, 1.0f}});
  c.SpeedBar = bar.ref();

  GameObject& gauge = ui::image(canvas, {.name = "BoostGauge",
                                         .at = {360.0f, -232.0f},
                                         .size = {180.0f, 14.0f},
                                         .sprite = "bar",
                                         .colour = {0.1f, 0.1f, 0.15f, 0.6f}});
  // Anchored at the gauge's left edge so the fill grows to the right.
  GameObject& fill = ui::image(gauge, {.name = "SupersonicBar",
                                       .at = {2.0f, 0.0f},
                                       .size = {0.0f, 9.34f},
                                       .anchor = {0.0f, 0.5f},
                                       .pivot = {0.0f, 0.5f},
                                       .sprite = "bar",
                                       .colour = {1.0f, 0.45f, 0.1f, 1.0f}});
  c.SupersonicBar = fill.ref();
}

// An item's icon, in the shape the shop shows it in, and with the tap areas' form its count beside
// it (the touch form has none).
void consumable(GameObject& canvas, const char* icon, const char* count, float y, const char* sprite, Colour colour,
                Ref<GameObject>& iconRef, Ref<GameObject>& countRef, bool withCount) {
  iconRef = hidden(
      ui::image(canvas, {.name = icon, .at = {630.0f, y}, .size = {56.0f, 56.0f}, .sprite = sprite, .colour = colour}));
  if (!withCount) return;
  countRef = hidden(ui::label(canvas, {.name = count,
                                       .text = "0",
                                       .at = {686.0f, y},
                                       .size = {56.0f, 44.0f},
                                       .fontSize = 32,
                                       .alignment = TextAnchor::MiddleLeft}));
}

void countdown(GameObject& canvas, RunController& c) {
  GameObject& display = ui::element(canvas, {.name = "CountStart", .at = {360.0f, -520.0f}, .size = {320.0f, 240.0f}});
  display.addComponent<Animator>(countdownController());
  display.addComponent<StateLabel>().texts = {{"countStartAnim", "3"}, {"Two", "2"}, {"One", "1"}, {"Go", "GO!"}};
  ui::label(display, {.name = "count", .at = {160.0f, -120.0f}, .size = {320.0f, 240.0f}, .fontSize = 180});
  c.countStart = hidden(display);
}

// Bubbles over the enemy and the bear, in the scene rather than on the screen.
Ref<GameObject> sceneLabel(World& world, GameObject& parent, const char* name, const char* text, Vec3 at) {
  // As a child of the parent the bubble travels with it, and the position is an offset from the
  // parent's origin, not a place in the world.
  GameObject& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& label = o.addComponent<TextLabel3D>();
  label.text = text;
  label.size = 0.6f;
  return hidden(o);
}

}  // namespace

void buildHud(World& world, GameObject& canvas, RunController& c) {
  // The second form reads the touches itself: its screen has no tap areas to catch them.
  auto* taps = dynamic_cast<TouchControl*>(&c);
  if (taps) {
    tapArea(canvas, "TouchLeft", false, *taps);
    tapArea(canvas, "TouchRight", true, *taps);
  }

  c.stepText =
      ui::label(canvas,
                {.name = "stepText", .text = "0 m", .at = {360.0f, -100.0f}, .size = {420.0f, 90.0f}, .fontSize = 64})
          .ref();
  c.SpeedText =
      ui::label(
          canvas,
          {.name = "SpeedText", .text = "SPEED", .at = {360.0f, -160.0f}, .size = {300.0f, 40.0f}, .fontSize = 28})
          .ref();
  speedBar(canvas, c);
  ui::image(canvas, {.name = "CoinIcon", .at = {560.0f, -60.0f}, .size = {48.0f, 48.0f}, .sprite = "coin"});
  c.cointext = ui::label(canvas, {.name = "cointext",
                                  .text = "0",
                                  .at = {650.0f, -60.0f},
                                  .size = {140.0f, 50.0f},
                                  .alignment = TextAnchor::MiddleLeft})
                   .ref();
  // A tape roll, a vitamin pill, an energy potion.
  consumable(canvas, "AntiSlipImage", "AntislipCount", -150.0f, "tape", {0.92f, 0.92f, 0.86f, 1.0f}, c.AntiSlipImage,
             c.AntislipCount, taps);
  consumable(canvas, "VitaminImage", "VitaminCount", -220.0f, "pill", {1.0f, 0.6f, 0.15f, 1.0f}, c.VitaminImage,
             c.VitaminCount, taps);
  consumable(canvas, "EnergyDImage", "EnergyCount", -290.0f, "potion", {0.45f, 0.5f, 1.0f, 1.0f}, c.EnergyDImage,
             c.EnergyCount, taps);

  // A ring under each finger on the track.
  const Colour fingerColour{1.0f, 1.0f, 1.0f, 0.8f};
  c.FingerLeftIcon = hidden(ui::image(canvas, {.name = "FingerLeftIcon",
                                               .at = {180.0f, -900.0f},
                                               .size = {100.0f, 100.0f},
                                               .sprite = "ring",
                                               .colour = fingerColour}));
  c.FingerRightIcon = hidden(ui::image(canvas, {.name = "FingerRightIcon",
                                                .at = {540.0f, -900.0f},
                                                .size = {100.0f, 100.0f},
                                                .sprite = "ring",
                                                .colour = fingerColour}));
  // The debug line stays out of the player's sight unless a developer asked for it.
  const auto* debug = world.service<RunDebugText>();
  const bool debugShown = debug && debug->shown;
  GameObject& log =
      ui::label(canvas, {.name = "LogText", .at = {120.0f, -1250.0f}, .size = {220.0f, 40.0f}, .fontSize = 24});
  log.setActive(debugShown);
  c.LogText = log.ref();
  if (auto* touches = dynamic_cast<TouchControl2*>(&c)) {
    GameObject& ui =
        ui::label(canvas, {.name = "uiText", .at = {600.0f, -1250.0f}, .size = {220.0f, 40.0f}, .fontSize = 24});
    ui.setActive(debugShown);
    touches->uiText = ui.ref();
  }
  // Tips come under the speed bar, clear of the bear's feet, the jump buttons and the item icons.
  c.TipsText =
      hidden(ui::label(canvas, {.name = "TipsText", .at = {360.0f, -300.0f}, .size = {500.0f, 84.0f}, .fontSize = 28}));
  c.Score =
      hidden(ui::label(canvas, {.name = "Score", .at = {360.0f, -400.0f}, .size = {500.0f, 80.0f}, .fontSize = 48}));
  c.DurationLabel = hidden(
      ui::label(canvas, {.name = "DurationLabel", .at = {360.0f, -460.0f}, .size = {500.0f, 60.0f}, .fontSize = 32}));
  countdown(canvas, c);

  const Colour jumpColour{1.0f, 1.0f, 1.0f, 0.55f};
  struct Jump {
    const char* name;
    float x;
    void (RunController::*press)();
  };
  auto& jumps = canvas.addComponent<JumpButtons>();
  for (const Jump& j :
       {Jump{"JumpButton", 110.0f, &RunController::doJump}, Jump{"JumpButton2", 610.0f, &RunController::doJump2}}) {
    GameObject& jump = ui::button(canvas, {.name = j.name,
                                           .caption = "JUMP",
                                           .at = {j.x, -1150.0f},
                                           .size = {170.0f, 170.0f},
                                           .onClick = callOnControl(c, j.press),
                                           .colour = jumpColour,
                                           .sprite = "circle"});
    // A jump takes both buttons at once (a thumb on each), or Z on a keyboard.
    ui::label(jump, {.name = "Both",
                     .text = "both at once (Z)",
                     .at = {85.0f, -124.0f},
                     .size = {140.0f, 30.0f},
                     .fontSize = 20,
                     .colour = ui::kDark});
    jumps.buttons.push_back(jump.ref());
  }

  GameObject& bear = c.gameObject();
  c.RipBuble = sceneLabel(world, bear, "RipBuble", "R.I.P.", {0.0f, 2.6f, 0.0f});
  if (GameObject* enemy = c.enemy.get()) {
    c.AttentionBuble = sceneLabel(world, *enemy, "AttentionBuble", "!", {0.0f, 3.2f, 0.0f});
    c.EnemyBehindText = sceneLabel(world, *enemy, "EnemyBehindText", "", {0.0f, 2.6f, 0.0f});
  }
}

GameObject& buildInterface(World& world, RunController& control) {
  GameObject& canvas = ui::canvas(world, "Canvas");
  buildHud(world, canvas, control);
  GameObject& start = buildPanels(world, canvas, control);
  if (auto* jumps = canvas.getComponent<JumpButtons>())
    jumps->covers = {control.StartPointPanel, control.playPanel, control.ShopCanvas, control.BackScorePanel,
                     control.RestartPanel};
  buildShareButtons(canvas, control);
  buildTutorialOverlays(world, canvas);
  return start;
}

}  // namespace tb::scenes::run

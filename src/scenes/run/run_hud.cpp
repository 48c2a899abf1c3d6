// What the run screen shows while running: the two tap areas under everything, the distance,
// the speed bar and boost gauge, coins and consumables, finger markers, tips, the countdown and
// the two jump buttons.
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/tap_area.h"
#include "run/touch_control.h"
#include "scenes/common/state_label.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/bear_animator.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

using ui::hidden;
using ui::kClear;

void tapArea(World& world, GameObject& canvas, const char* name, bool right, TouchControl& control) {
  GameObject& area = ui::stretched(world, canvas, name, {right ? 0.5f : 0.0f, 0.0f}, {right ? 1.0f : 0.5f, 1.0f});
  auto& img = area.addComponent<Image>();
  img.color = kClear;  // invisible, but it catches the taps
  auto& tap = area.addComponent<TapArea>();
  tap.rightFoot = right;
  tap.control = Ref<TouchControl>(&control);
}

void speedBar(World& world, GameObject& canvas, TouchControl& c) {
  GameObject& bar = ui::element(world, canvas, "SpeedBar", {360.0f, -200.0f}, {360.0f, 26.0f});
  // Segments first: the bar shows the first `level` children, and keeps "sp" and "sp2".
  for (int i = 0; i < 8; ++i) {
    const float warm = static_cast<float>(i) / 7.0f;
    ui::image(world, bar, std::to_string(i + 1), {24.0f + 44.0f * static_cast<float>(i), -13.0f}, {40.0f, 20.0f}, "bar",
              {0.35f + 0.65f * warm, 0.85f - 0.55f * warm, 0.25f, 1.0f});
  }
  ui::image(world, bar, "sp", {180.0f, -13.0f}, {364.0f, 28.0f}, "bar", {1.0f, 1.0f, 1.0f, 0.18f});
  ui::image(world, bar, "sp2", {384.0f, -13.0f}, {26.0f, 26.0f}, "star", {1.0f, 0.85f, 0.3f, 1.0f});
  c.SpeedBar = bar.ref();

  GameObject& gauge =
      ui::image(world, canvas, "BoostGauge", {360.0f, -232.0f}, {180.0f, 14.0f}, "bar", {0.1f, 0.1f, 0.15f, 0.6f});
  GameObject& fill =
      ui::image(world, gauge, "SupersonicBar", {4.0f, -7.0f}, {0.0f, 9.34f}, "bar", {1.0f, 0.45f, 0.1f, 1.0f});
  // Anchored at the gauge's left edge so the fill grows to the right.
  auto* rect = fill.getComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = Vec2(0.0f, 0.5f);
  rect->pivot = Vec2(0.0f, 0.5f);
  rect->anchoredPosition = Vec2(2.0f, 0.0f);
  c.SupersonicBar = fill.ref();
}

void consumable(World& world, GameObject& canvas, const char* icon, const char* count, float y, Colour colour,
                Ref<GameObject>& iconRef, Ref<GameObject>& countRef) {
  iconRef = hidden(ui::image(world, canvas, icon, {630.0f, y}, {56.0f, 56.0f}, "circle", colour));
  countRef = hidden(ui::label(world, canvas, count, "0", {686.0f, y}, {56.0f, 44.0f}, 32, TextAnchor::MiddleLeft));
}

void countdown(World& world, GameObject& canvas, TouchControl& c) {
  GameObject& display = ui::element(world, canvas, "CountStart", {360.0f, -520.0f}, {320.0f, 240.0f});
  display.addComponent<Animator>(countdownController());
  display.addComponent<StateLabel>().texts = {{"countStartAnim", "3"}, {"Two", "2"}, {"One", "1"}, {"Go", "GO!"}};
  ui::label(world, display, "count", "", {160.0f, -120.0f}, {320.0f, 240.0f}, 180);
  c.countStart = hidden(display);
}

// Bubbles over the enemy and the bear, in the scene rather than on the screen.
Ref<GameObject> sceneLabel(World& world, GameObject& parent, const char* name, const char* text, Vec3 at) {
  GameObject& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& label = o.addComponent<TextLabel3D>();
  label.text = text;
  label.size = 0.6f;
  return hidden(o);
}

}  // namespace

void buildHud(World& world, GameObject& canvas, TouchControl& c) {
  tapArea(world, canvas, "TouchLeft", false, c);
  tapArea(world, canvas, "TouchRight", true, c);

  c.stepText = ui::label(world, canvas, "stepText", "0 m", {360.0f, -100.0f}, {420.0f, 90.0f}, 64).ref();
  c.SpeedText = ui::label(world, canvas, "SpeedText", "SPEED", {360.0f, -160.0f}, {300.0f, 40.0f}, 28).ref();
  speedBar(world, canvas, c);
  ui::image(world, canvas, "CoinIcon", {560.0f, -60.0f}, {48.0f, 48.0f}, "coin", ui::kWhite);
  c.cointext =
      ui::label(world, canvas, "cointext", "0", {650.0f, -60.0f}, {140.0f, 50.0f}, 36, TextAnchor::MiddleLeft).ref();
  consumable(world, canvas, "AntiSlipImage", "AntislipCount", -150.0f, {0.92f, 0.92f, 0.86f, 1.0f}, c.AntiSlipImage,
             c.AntislipCount);
  consumable(world, canvas, "VitaminImage", "VitaminCount", -220.0f, {1.0f, 0.6f, 0.15f, 1.0f}, c.VitaminImage,
             c.VitaminCount);
  consumable(world, canvas, "EnergyDImage", "EnergyCount", -290.0f, {0.45f, 0.5f, 1.0f, 1.0f}, c.EnergyDImage,
             c.EnergyCount);

  c.FingerLeftIcon = hidden(ui::image(world, canvas, "FingerLeftIcon", {180.0f, -900.0f}, {100.0f, 100.0f}, "finger",
                                      {1.0f, 1.0f, 1.0f, 0.8f}));
  c.FingerRightIcon = hidden(ui::image(world, canvas, "FingerRightIcon", {540.0f, -900.0f}, {100.0f, 100.0f}, "finger",
                                       {1.0f, 1.0f, 1.0f, 0.8f}));
  c.LogText = ui::label(world, canvas, "LogText", "", {120.0f, -1250.0f}, {220.0f, 40.0f}, 24).ref();
  c.TipsText = hidden(ui::label(world, canvas, "TipsText", "", {360.0f, -1040.0f}, {660.0f, 90.0f}, 28));
  c.Score = hidden(ui::label(world, canvas, "Score", "", {360.0f, -400.0f}, {500.0f, 80.0f}, 48));
  c.DurationLabel = hidden(ui::label(world, canvas, "DurationLabel", "", {360.0f, -460.0f}, {500.0f, 60.0f}, 32));
  countdown(world, canvas, c);

  const Colour jumpColour{1.0f, 1.0f, 1.0f, 0.55f};
  ui::button(world, canvas, "JumpButton", "JUMP", {110.0f, -1150.0f}, {170.0f, 170.0f},
             callOnControl(c, &TouchControl::doJump), jumpColour, "circle");
  ui::button(world, canvas, "JumpButton2", "JUMP", {610.0f, -1150.0f}, {170.0f, 170.0f},
             callOnControl(c, &TouchControl::doJump2), jumpColour, "circle");

  GameObject& bear = c.gameObject();
  c.RipBuble = sceneLabel(world, bear, "RipBuble", "R.I.P.", {0.0f, 2.6f, 0.0f});
  if (GameObject* enemy = c.enemy.get()) {
    c.AttentionBuble = sceneLabel(world, *enemy, "AttentionBuble", "!", {0.0f, 3.2f, 0.0f});
    c.EnemyBehindText = sceneLabel(world, *enemy, "EnemyBehindText", "", {0.0f, 2.6f, 0.0f});
  }
}

GameObject& buildInterface(World& world, TouchControl& control) {
  GameObject& canvas = ui::canvas(world, "Canvas");
  buildHud(world, canvas, control);
  GameObject& start = buildPanels(world, canvas, control);
  buildShareButtons(canvas, control);
  return start;
}

}  // namespace tb::scenes::run

// What the run copies while it goes: the turtle of a slow walk, the talk bubble, the dust, item,
// hit and explosion effects, and the one-time hint panel.
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/in_game_tutorial.h"
#include "run/touch_control.h"
#include "scenes/art/art.h"
#include "scenes/common/burst_effect.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

// Builds a white bubble whose label sits two levels down, as "energy" and then "New Text". No text
// is set here, so a copy has nothing to say until its label is filled.
Ref<GameObject> talkBubble(World& world) {
  GameObject& t = world.createTemplate("TalkBubble");
  GameObject& energy = world.createObject("energy", &t);
  GameObject& text = world.createObject("New Text", &energy);
  auto& label = text.addComponent<TextLabel3D>();
  label.size = 0.5f;
  label.color = {0.1f, 0.1f, 0.12f, 1.0f};
  label.background = {1.0f, 1.0f, 1.0f, 0.92f};
  return t.ref();
}

Ref<GameObject> turtle(World& world) {
  GameObject& t = world.createTemplate("Turtle");
  GameObject& model = art::buildTurtle(world, t);
  model.transform().setLocalPosition({0.0f, -RunController::kGroundHeight, 0.0f});
  return t.ref();
}

// The hint panel: a dimmed screen with a card of text, an icon and a close button.
Ref<GameObject> hintPanel(World& world) {
  GameObject& t = world.createTemplate("InGameTutorialPanel");
  auto& rect = t.addComponent<RectTransform>();
  // Anchors in opposite corners with a zero sizeDelta make the panel exactly as large as its
  // parent, whatever the screen's size.
  rect.anchorMin = Vec2(0.0f);
  rect.anchorMax = Vec2(1.0f);
  rect.sizeDelta = Vec2(0.0f);
  auto& dim = t.addComponent<Image>();
  dim.color = {0.0f, 0.0f, 0.0f, 0.45f};  // and it keeps taps off the run while open
  // The card is centred on the 720x1280 layout. Positions inside it count from its own top left
  // corner, so x = 320 is the middle of its 640 width.
  GameObject& card = ui::panel(t, {.name = "Image", .at = {360.0f, -640.0f}, .size = {640.0f, 560.0f}});
  ui::label(card, {.name = "Text", .at = {320.0f, -190.0f}, .size = {580.0f, 300.0f}, .fontSize = 30});
  ui::image(card, {.name = "Image", .at = {320.0f, -400.0f}, .size = {110.0f, 110.0f}, .sprite = "star"});
  ui::image(card, {.name = "ImageH", .at = {440.0f, -400.0f}, .size = {90.0f, 90.0f}, .sprite = "finger"});
  GameObject& close =
      ui::button(card, {.name = "Close", .caption = "OK", .at = {320.0f, -500.0f}, .size = {220.0f, 80.0f}});
  auto& hint = t.addComponent<inGameTutorial>();
  // The script gets the Button component rather than the object, so the button has to exist before
  // this line.
  hint.closeButton = Ref<Button>(close.getComponent<Button>());
  return t.ref();
}

}  // namespace

void buildTemplates(World& world, RunController& c) {
  const Vec4 dust{0.86f, 0.78f, 0.64f, 0.8f};
  c.jumDust = burstTemplate(world, "JumpDust", {kJumpDustCount, kDustLifetime, 2.0f, 0.45f, dust, -0.05f});
  c.jumDustAfter = burstTemplate(world, "JumpDustAfter", {kJumpDustCount * 2, kDustLifetime, 3.0f, 0.5f, dust, -0.05f});
  c.AntiSlipEffect =
      burstTemplate(world, "AntiSlipEffect", {kItemEffectCount, 1.2f, 1.5f, 0.25f, {0.95f, 0.95f, 0.85f, 1.0f}, -0.2f});
  c.VitaminEffect =
      burstTemplate(world, "VitaminEffect", {kItemEffectCount, 1.2f, 1.5f, 0.25f, {1.0f, 0.65f, 0.15f, 1.0f}, -0.2f});
  c.EnergyDEffect =
      burstTemplate(world, "EnergyDEffect", {kItemEffectCount, 1.2f, 1.5f, 0.25f, {0.45f, 0.55f, 1.0f, 1.0f}, -0.2f});
  c.HitEffectBlood =
      burstTemplate(world, "HitEffectBlood", {kItemEffectCount, 0.8f, 3.0f, 0.2f, {0.8f, 0.1f, 0.1f, 1.0f}, 1.0f});
  c.ExplosionEffect =
      burstTemplate(world, "ExplosionEffect", {kExplosionCount, 1.0f, 6.0f, 0.5f, {1.0f, 0.55f, 0.15f, 1.0f}, 0.3f});
  c.TurtleTransform = turtle(world);
  if (!dynamic_cast<TouchControl*>(&c)) return;  // the talk bubbles and the first-run hint are its alone
  c.talkBubble = talkBubble(world);
  c.inGameTutorialPanel = hintPanel(world);
  c.InGameTutorialIcon = "star";
}

}  // namespace tb::scenes::run

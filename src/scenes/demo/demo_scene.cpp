/*
 * Builds a coin template, a walker with a small child hierarchy and a two-layer animator, and a
 * canvas with a counter button and a bar. The walker links the pieces: it refers to the coin
 * template and the bar, and the button's click adds to its steps. It is therefore created after
 * the template and before the interface.
 */
#include "scenes/demo/demo_scene.h"

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/common/ui_kit.h"
#include "scenes/demo/demo_components.h"

namespace tb::scenes {

void buildDemoScene(World& world) {
  auto& coin = world.createTemplate("Coin");
  coin.setTag("Item");
  coin.addComponent<DemoCoin>().lifetime = 1.0f;

  auto& walker = world.createObject("Walker");
  walker.setTag("Player");
  walker.transform().setPosition({0.0f, 1.25f, 0.0f});
  walker.addComponent<DemoWalker>().coinTemplate = coin.ref();
  auto& head = world.createObject("Head", &walker);
  head.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
  // Starts inactive, which gives the scene a hidden object two levels below the walker.
  world.createObject("Hat", &head).setActive(false);

  world.createObject("Ground").transform().setLocalScale({10.0f, 1.0f, 1000.0f});

  // A walk cycle: "Go" starts it, "Tired" (a bool) slows it on the second layer.
  AnimatorController controller("Demo");
  // Parameters are declared with the names the walker's Go and Tire operations set, so both places
  // must change together.
  controller.addTrigger("Go").addBool("Tired").addFloat("Pace", 1.0f);
  auto& base = controller.addLayer("Base");
  // Pace multiplies the speed of Walk and starts at 1, its normal rate.
  base.addState({.name = "Idle"}).addState({.name = "Walk", .length = 0.5f, .speedParameter = "Pace"});
  base.addTransition({.from = "Idle", .to = "Walk", .conditions = {AnimatorCondition::trigger("Go")}});
  auto& mood = controller.addLayer("Mood", 0.0f);
  mood.addState({.name = "Fresh"}).addState({.name = "Weary"});
  mood.addTransition({.from = "Fresh", .to = "Weary", .conditions = {AnimatorCondition::isTrue("Tired")}});
  walker.addComponent<Animator>(compileController(std::move(controller)));

  // The interface: a counter button with its label and a fill bar, placed from the centre.
  GameObject& canvas = ui::canvas(world, "Canvas");
  GameObject& counter = ui::button(canvas, {.name = "Counter",
                                            .caption = "0",
                                            .at = {0.0f, -200.0f},
                                            .size = {240.0f, 90.0f},
                                            .anchor = Vec2(0.5f),
                                            .colour = ui::kWhite});
  // The "Text" child exists because the caption is not empty; an empty one would leave find
  // nothing to return here. The click holds references and tests them, as either object may be
  // gone by then. Steps counted from the arrow keys reach the label at the next click.
  counter.getComponent<Button>()->onClick.addListener([walker = Ref<DemoWalker>(walker.getComponent<DemoWalker>()),
                                                       text = Ref<Text>(counter.find("Text")->getComponent<Text>())] {
    if (!walker) return;
    walker->AddSteps(1);
    if (text) text->text = std::to_string(walker->steps);
  });
  GameObject& bar = ui::image(
      canvas, {.name = "Bar", .at = {0.0f, 300.0f}, .size = {400.0f, 30.0f}, .anchor = Vec2(0.5f), .sprite = "bar"});
  auto* fill = bar.getComponent<Image>();
  fill->fillMethod = Image::FillMethod::Horizontal;
  // A quarter of the 400 wide bar, so 100 is filled at the start.
  fill->setFillAmount(0.25f);
  // Without this link the walker's Fill would do nothing.
  walker.getComponent<DemoWalker>()->bar = Ref<Image>(fill);
}

}  // namespace tb::scenes

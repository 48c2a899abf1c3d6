#include "scenes/demo/demo_scene.h"

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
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
  world.createObject("Hat", &head).setActive(false);

  world.createObject("Ground").transform().setLocalScale({10.0f, 1.0f, 1000.0f});

  // A walk cycle: "Go" starts it, "Tired" (a bool) slows it on the second layer.
  AnimatorController controller("Demo");
  controller.addTrigger("Go").addBool("Tired").addFloat("Pace", 1.0f);
  auto& base = controller.addLayer("Base");
  base.addState({.name = "Idle"}).addState({.name = "Walk", .length = 0.5f, .speedParameter = "Pace"});
  base.addTransition({.from = "Idle", .to = "Walk", .conditions = {AnimatorCondition::trigger("Go")}});
  auto& mood = controller.addLayer("Mood", 0.0f);
  mood.addState({.name = "Fresh"}).addState({.name = "Weary"});
  mood.addTransition({.from = "Fresh", .to = "Weary", .conditions = {AnimatorCondition::isTrue("Tired")}});
  walker.addComponent<Animator>(compileController(std::move(controller)));

  // The interface: a counter button with its label and a fill bar.
  auto& canvas = world.createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  auto& counter = world.createObject("Counter", &canvas);
  auto& counterRect = counter.addComponent<RectTransform>();
  counterRect.anchoredPosition = {0.0f, -200.0f};
  counterRect.sizeDelta = {240.0f, 90.0f};
  counter.addComponent<Image>();
  auto& button = counter.addComponent<Button>();
  auto& label = world.createObject("Text", &counter);
  label.addComponent<RectTransform>().stretchToParent();
  Text& counterText = label.addComponent<Text>();
  counterText.text = std::to_string(0);
  auto* walkerLogic = walker.getComponent<DemoWalker>();
  button.onClick.addListener([walkerLogic, text = Ref<Text>(label.getComponent<Text>())] {
    walkerLogic->AddSteps(1);
    if (text) text->text = std::to_string(walkerLogic->steps);
  });
  auto& bar = world.createObject("Bar", &canvas);
  auto& barRect = bar.addComponent<RectTransform>();
  barRect.anchoredPosition = {0.0f, 300.0f};
  barRect.sizeDelta = {400.0f, 30.0f};
  auto& fill = bar.addComponent<Image>();
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.setFillAmount(0.25f);
  walkerLogic->bar = Ref<Image>(&fill);
}

}  // namespace tb::scenes

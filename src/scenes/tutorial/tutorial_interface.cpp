// The tutorial screen: a see-through blocking panel over everything the bear could be touched
// through, the talking text box at the top with the speed bar below it, the picture of the
// falling lesson, the two big practice buttons at the bottom and SKIP TUTORIAL in the corner.
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/level_loader.h"
#include "scenes/common/scene_frame.h"
#include "scenes/common/ui_kit.h"
#include "scenes/tutorial/tutorial_parts.h"
#include "scenes/tutorial/tutorial_tuning.h"
#include "tutorial/tutorial_script.h"

namespace tb::scenes::tutorial {

namespace {

const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottomLeft{0.0f, 0.0f};
const Vec2 kBottomRight{1.0f, 0.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Colour kPaper{1.0f, 0.98f, 0.92f, 0.95f};
const Colour kInk{0.16f, 0.12f, 0.10f, 1.0f};
const Colour kLeftFoot{0.32f, 0.70f, 1.0f, 1.0f};
const Colour kRightFoot{1.0f, 0.55f, 0.30f, 1.0f};
const Colour kGood{0.30f, 0.75f, 0.35f, 1.0f};
const Colour kBad{0.90f, 0.25f, 0.22f, 1.0f};

// Invisible, but it takes every touch that is not on a control above it.
void blockPanel(GameObject& canvas, TutorialScript& s) {
  GameObject& block = ui::stretched(canvas, {.name = "blockPanel"});
  block.addComponent<Image>().color = ui::kClear;
  s.blockPanel = block.ref();
}

// The speech box: dark type on paper, the size fixed so the text does not jump while it types.
void textBox(GameObject& canvas, TutorialScript& s) {
  GameObject& box = ui::image(canvas, {.name = "TalkBox",
                                       .at = {0.0f, -270.0f},
                                       .size = {680.0f, 300.0f},
                                       .anchor = kTop,
                                       .sprite = "bubble",
                                       .colour = kPaper});
  GameObject& text = ui::label(box, {.name = "TutText",
                                     .text = "",
                                     .at = {340.0f, -150.0f},
                                     .size = {620.0f, 260.0f},
                                     .fontSize = kTalkFontSize,
                                     .colour = kInk});
  text.getComponent<Text>()->bestFit = false;
  s.TutText = text.ref();
}

void speedBar(GameObject& canvas, TutorialScript& s) {
  GameObject& bar =
      ui::element(canvas, {.name = "SpeedBar", .at = {0.0f, -470.0f}, .size = {440.0f, 34.0f}, .anchor = kTop});
  // Segments first: the bar shows its first children by level and keeps "sp" and "sp2".
  for (int i = 0; i < 8; ++i) {
    const float warm = static_cast<float>(i) / 7.0f;
    ui::image(bar, {.name = std::to_string(i + 1),
                    .at = {30.0f + 54.0f * static_cast<float>(i), -17.0f},
                    .size = {48.0f, 26.0f},
                    .sprite = "bar",
                    .colour = {0.35f + 0.65f * warm, 0.85f - 0.55f * warm, 0.25f, 1.0f}});
  }
  GameObject& back = ui::image(bar, {.name = "sp",
                                     .at = {220.0f, -17.0f},
                                     .size = {446.0f, 36.0f},
                                     .sprite = "bar",
                                     .colour = {1.0f, 1.0f, 1.0f, 0.25f}});
  ui::label(back, {.name = "Label", .text = "SPEED", .at = {223.0f, 10.0f}, .size = {300.0f, 40.0f}, .fontSize = 28});
  ui::image(bar, {.name = "sp2",
                  .at = {470.0f, -17.0f},
                  .size = {34.0f, 34.0f},
                  .sprite = "star",
                  .colour = {1.0f, 0.85f, 0.3f, 1.0f}});
  s.speedBar = bar.ref();
}

// Left, right, left, right is good; the same foot twice makes the bear fall. It sits low, where
// the practice buttons were, so it leaves the bear in sight.
void fallPicture(GameObject& canvas, TutorialScript& s) {
  GameObject& card = ui::image(canvas, {.name = "TutorFail",
                                        .at = {0.0f, -1070.0f},
                                        .size = {560.0f, 220.0f},
                                        .anchor = kTop,
                                        .colour = {0.13f, 0.16f, 0.24f, 0.85f}});
  auto row = [&card](const char* name, float y, std::initializer_list<bool> feet, bool good) {
    float x = 70.0f;
    int n = 0;
    for (bool left : feet) {
      ui::image(card, {.name = std::string(name) + std::to_string(++n),
                       .at = {x, y},
                       .size = {70.0f, 70.0f},
                       .sprite = left ? "arrowLeft" : "arrowRight",
                       .colour = left ? kLeftFoot : kRightFoot});
      x += 84.0f;
    }
    ui::label(card, {.name = std::string(name) + "Result",
                     .text = good ? "WALK" : "FALL!",
                     .at = {460.0f, y},
                     .size = {170.0f, 70.0f},
                     .fontSize = 40,
                     .colour = good ? kGood : kBad});
  };
  row("Good", -60.0f, {true, false, true, false}, true);
  row("Bad", -160.0f, {true, true}, false);
  s.TutorFail = card.ref();
}

void practiceButtons(GameObject& canvas, TutorialScript& s) {
  const Ref<TutorialScript> script(&s);
  auto press = [script](int side) {
    return [script, side] {
      if (TutorialScript* t = script.get()) t->touchTrigger(side);
    };
  };
  auto foot = [&](const char* name, const char* caption, Vec2 anchor, float x, Colour colour, int side) {
    GameObject& b = ui::button(canvas, {.name = name,
                                        .caption = caption,
                                        .at = {x, 250.0f},
                                        .size = {300.0f, 300.0f},
                                        .anchor = anchor,
                                        .onClick = press(side),
                                        .colour = colour,
                                        .sprite = "circle",
                                        .fontSize = kPracticeFontSize});
    ui::image(b, {.name = "Finger", .at = {150.0f, -90.0f}, .size = {110.0f, 110.0f}, .sprite = "finger"});
    if (GameObject* text = b.find("Text")) text->getComponent<RectTransform>()->anchoredPosition = {150.0f, -200.0f};
    return b.ref();
  };
  s.LeftTriggerUI = foot("LeftTriggerUI", "LEFT", kBottomLeft, 200.0f, kLeftFoot, 0);
  s.RightTriggerUI = foot("RightTriggerUI", "RIGHT", kBottomRight, -200.0f, kRightFoot, 1);
}

// Leaves the tutorial the way the loader leaves it: marked as done, on to the main menu.
GameObject& skipButton(GameObject& canvas) {
  return ui::button(canvas, {.name = "SkipTutorial",
                             .caption = "SKIP TUTORIAL",
                             .at = {-175.0f, -60.0f},
                             .size = {310.0f, 84.0f},
                             .anchor = kTopRight,
                             .onClick = {},
                             .fontSize = 30});
}

}  // namespace

void buildInterface(World& world, TutorialScript& s) {
  GameObject& canvas = ui::canvas(world, "Canvas");
  blockPanel(canvas, s);
  textBox(canvas, s);
  speedBar(canvas, s);
  fallPicture(canvas, s);
  practiceButtons(canvas, s);
  GameObject& skip = skipButton(canvas);
  // Built last, so its loading screen covers the whole tutorial while the menu loads.
  levelLoader& loader = sceneLoader(world, canvas);
  skip.getComponent<Button>()->onClick.addListener(boundTo(loader, &levelLoader::nextlevel));
}

}  // namespace tb::scenes::tutorial

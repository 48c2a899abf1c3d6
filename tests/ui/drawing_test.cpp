/*
 * Checks the two ways a UI reaches the screen: panels drawn in immediate mode, and the list of
 * retained graphics handed to a renderer. Immediate panels describe their items again each frame,
 * and a button call returns true when a tap landed on it. The retained list follows the object
 * tree, parents before children, with tint, group alpha and canvas scale already applied. The
 * probes at the end read the same parts back for other tests.
 */
#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

// A diagnostic panel drawn through the immediate-mode pass.
struct Panel : Behaviour<Panel>, GuiDrawer {
  static constexpr std::string_view kTypeName = "Panel";
  int presses = 0;
  void onGui(ImmediateGui& gui) override {
    gui.fontSize = gui.screenHeight() / 20;
    gui.label(Rect{20, 20, 400, 100}, "Ready.");
    if (gui.button(Rect{100, 200, 300, 100}, "Authenticate")) ++presses;
  }
};

TEST_F(UiTest, ImmediateButtonReportsATapOnceAndTheItemsAreListed) {
  auto& gui = world.addSystem<ImmediateGui>(world);
  auto& panel = world.createObject("MainGui").addComponent<Panel>();
  frame();
  ASSERT_EQ(gui.items().size(), 2u);
  EXPECT_EQ(gui.items()[0].kind, GuiItem::Kind::Label);
  EXPECT_EQ(gui.items()[0].text, "Ready.");
  // The font size set in onGui is a twentieth of the screen height: 1280 / 20 = 64.
  EXPECT_EQ(gui.items()[1].fontSize, 64);
  EXPECT_EQ(gui.items()[1].rect, (Rect{100, 200, 300, 100}));

  // The button spans y 200..300 from the top: 980..1080 in touch pixels from the bottom.
  tap({150, 1030});
  frames(2);
  EXPECT_EQ(panel.presses, 1);

  Input& in = world.input();
  in.queueTouchDown(1, {150, 1030});
  frame();
  in.queueTouchUp(1, {150, 500});
  frames(2);
  EXPECT_EQ(panel.presses, 1) << "released outside it";

  // Touch y runs from the bottom and GUI y from the top, so 250 becomes 1280 - 250 = 1030, far
  // below the button.
  tap({150, 250});  // the same y without the flip misses
  EXPECT_EQ(panel.presses, 1);

  panel.gameObject().setActive(false);
  frame();
  EXPECT_TRUE(gui.items().empty()) << "inactive drawers draw nothing";
}

TEST_F(UiTest, DrawListGivesGraphicsInDrawOrderWithTheirFinalColour) {
  // Twice the reference size gives a scale of 2, so the rectangle at 10, 10 becomes 20, 20 in
  // pixels and font size 20 becomes 40.
  world.input().setScreenSize(1440, 2560);
  GameObject& panel = box("Panel", Rect{0, 0, 400, 400});
  panel.addComponent<Image>().sprite = "panel";
  panel.addComponent<CanvasGroup>().alpha = 0.5f;
  int clicks = 0;
  Button& b = button(panel, "Button", Rect{10, 10, 100, 50}, &clicks);
  GameObject& label = box(b.gameObject(), "Text", Rect{0, 0, 100, 50});
  auto& text = label.addComponent<Text>();
  text.text = "Play";
  text.fontSize = 20;
  label.addComponent<Image>().setEnabled(false);  // disabled graphics are not drawn

  auto collect = [&] {
    std::vector<UiDrawItem> items;
    forEachGraphic(world, [&](const UiDrawItem& i) { items.push_back(i); });
    return items;
  };
  auto items = collect();
  // Panel, button image and label text; the label's disabled image would have been a fourth.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image->sprite, "panel");
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f) << "the group's alpha";
  EXPECT_EQ(items[1].object, &b.gameObject());
  expectRect(items[1].screenRect, Rect{20, 20, 200, 100});
  EXPECT_EQ(items[2].text->text, "Play");
  EXPECT_FLOAT_EQ(items[2].fontPixels, 40.0f);

  world.input().queueTouchDown(1, {50, 50});
  frame();
  EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
  EXPECT_FLOAT_EQ(collect()[1].color.r, b.colors.pressedColor.r) << "held down: the pressed tint";
  world.input().queueTouchUp(1, {50, 50});
  // Lets the release be handled first, so the pressed tint is gone before the disabled one is
  // checked.
  frames(2);
  b.interactable = false;
  EXPECT_FLOAT_EQ(collect()[1].color.a, b.colors.disabledColor.a * 0.5f) << "disabled tint times the group alpha";
  EXPECT_FLOAT_EQ(collect()[2].color.a, 0.5f) << "the label is not the button's target";
}

TEST_F(UiTest, ProbesReadTheShownParts) {
  int clicks = 0;
  Button& b = button(*root, "buyIcon", Rect{0, 0, 100, 50}, &clicks);
  GameObject& label = box(b.gameObject(), "Text", Rect{0, 0, 100, 50});
  label.addComponent<Text>().text = "CLOSE";
  EXPECT_EQ(uiText(b.gameObject()), "CLOSE") << "a button reads as its label";
  EXPECT_EQ(uiInteractable(b.gameObject()), true);
  EXPECT_EQ(uiSizeDelta(b.gameObject()), Vec2(100, 50));
  // The root has no anchored position to report and the label no fill, so both probes answer with
  // an empty optional instead of a made-up zero.
  EXPECT_EQ(uiAnchoredPosition(*root), std::nullopt);
  EXPECT_EQ(uiFill(label), std::nullopt);
}

}  // namespace
}  // namespace tb::test

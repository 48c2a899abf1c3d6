/*
 * Sends touches through the event system and checks which control receives a press, a click or a
 * drag. A touch is queued, resolved against the topmost graphic under it when a frame runs, and
 * becomes a click only if it is released over the control it began on. Dragging a scroll view
 * takes the click away from the row beneath the finger. Direct invocation skips the hit test but
 * still respects whether the button can be used.
 */
#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

TEST_F(UiTest, ATapOnAButtonClicksItOnceOnlyWhileItCanBeUsed) {
  // Each row after the first turns off exactly one condition, so a failure points at the check
  // that was missed.
  struct Case {
    const char* name;
    bool interactable, active, enabled, groupInteractable;
    int clicks;
  } cases[] = {
      {"usable", true, true, true, true, 1},
      {"not interactable", false, true, true, true, 0},
      {"inactive", true, false, true, true, 0},
      {"component disabled", true, true, false, true, 0},
      {"inside a non-interactable group", true, true, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0;
    GameObject& panel = box(c.name, Rect{0, 0, 720, 1280});
    panel.addComponent<CanvasGroup>().interactable = c.groupInteractable;
    Button& b = button(panel, "Button", Rect{100, 100, 200, 80}, &clicks);
    b.interactable = c.interactable;
    b.setEnabled(c.enabled);
    b.gameObject().setActive(c.active);
    tap({150, 120});
    frames(3);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(b.invoke(), c.clicks == 1) << "invoke follows the same rule";
    // The panel covers the whole screen, so it has to be gone before the next row builds its own
    // in the same place.
    world.destroy(panel);
    frame();
  }
}

TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameControl) {
  int clicks = 0;
  button(*root, "A", Rect{0, 0, 100, 100}, &clicks);
  Input& in = world.input();
  in.queueTouchDown(1, {50, 50});
  frame();
  in.queueTouchUp(1, {400, 400});
  frames(2);
  EXPECT_EQ(clicks, 0) << "released elsewhere";

  in.queueTouchDown(1, {50, 50});
  frame();
  // Five pixels on each axis stay below the distance at which a press turns into a drag.
  in.queueTouchMove(1, {55, 55});
  frame();
  in.queueTouchUp(1, {55, 55});
  frames(2);
  EXPECT_EQ(clicks, 1) << "a little movement is still a tap";
}

TEST_F(UiTest, AButtonDestroyedWhileHeldIsSimplyForgotten) {
  int clicks = 0;
  Button& b = button(*root, "A", Rect{0, 0, 100, 100}, &clicks);
  world.input().queueTouchDown(1, {50, 50});
  frame();
  // The event system still holds this button as pressed, so the later release must not reach the
  // destroyed object.
  world.destroy(b.gameObject());
  frame();
  world.input().queueTouchUp(1, {50, 50});
  frames(2);
  EXPECT_EQ(clicks, 0);
}

// A tap area like the run screen's halves: records the frame of each pointer-down, and whether
// the game's update of that frame already saw it.
struct TapArea : Behaviour<TapArea>, PointerHandler {
  static constexpr std::string_view kTypeName = "TapArea";
  std::vector<int> downFrames;
  int seenInUpdate = 0;
  int pending = 0;
  void onPointerDown(const PointerEvent&) override {
    downFrames.push_back(time().frameCount);
    ++pending;
  }
  // Moves presses that arrived before this update into seenInUpdate. A press delivered after the
  // update would still be pending when the test looks, and the sum would fall short of 2.
  void update() override {
    seenInUpdate += pending;
    pending = 0;
  }
};

TEST_F(UiTest, SimultaneousTouchesReachTheirOwnHandlersOnTheFrameTheyBegin) {
  GameObject& left = box("Left", Rect{0, 0, 360, 1280});
  left.addComponent<Image>().color.a = 0.0f;  // invisible, still hit
  auto& l = left.addComponent<TapArea>();
  GameObject& right = box("Right", Rect{360, 0, 360, 1280});
  right.addComponent<Image>().color.a = 0.0f;
  auto& r = right.addComponent<TapArea>();

  frame();
  // Both touches are queued before a single frame, so each half must get its own finger in that
  // frame rather than one of them waiting for the next.
  world.input().queueTouchDown(1, {100, 300});
  world.input().queueTouchDown(2, {600, 300});
  frame();
  const int began = world.time().frameCount;
  EXPECT_EQ(l.downFrames, std::vector<int>{began});
  EXPECT_EQ(r.downFrames, std::vector<int>{began});
  EXPECT_EQ(l.seenInUpdate + r.seenInUpdate, 2) << "down arrives before the game's update";
  frames(3);
  EXPECT_EQ(l.downFrames.size() + r.downFrames.size(), 2u) << "held touches do not press again";
}

TEST_F(UiTest, EventTriggerBindsPointerEventsWithoutAClass) {
  GameObject& area = box("TouchRight", Rect{360, 0, 360, 1280});
  area.addComponent<Image>();
  auto& trigger = area.addComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger.pointerDown.addListener([&](const PointerEvent& e) { seen.push_back("down " + std::to_string(e.fingerId)); });
  trigger.pointerClick.addListener([&](const PointerEvent&) { seen.push_back("click"); });
  // The finger number 4 is passed through to the event, which shows that the listener gets the
  // real touch and not a default.
  tap({500, 500}, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 4", "click"}));
}

TEST_F(UiTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
  GameObject& view = box("Scroll", Rect{0, 0, 300, 400});
  view.addComponent<Image>();
  view.addComponent<RectMask>();
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = box(view, "Content", Rect{0, 0, 300, 1000});
  auto& ct = *content.getComponent<RectTransform>();
  // Anchored and pivoted at the top left, the content has position 0 at its start, and a positive
  // y moves it up to show later rows.
  ct.anchorMin = ct.anchorMax = ct.pivot = Vec2(0.0f, 1.0f);
  ct.anchoredPosition = {0, 0};
  scroll.content = Ref<RectTransform>(&ct);
  int clicks = 0;
  // The row is the top 100 units of the content, which lie at y 300 to 400 in the view, so the
  // press at 350 begins on it.
  button(content, "Row", Rect{0, 900, 300, 100}, &clicks);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f) << "starts at the top";

  Input& in = world.input();
  in.queueTouchDown(1, {150, 350});
  frame();
  in.queueTouchMove(1, {150, 450});
  frame();
  EXPECT_NEAR(ct.anchoredPosition.y, 100.0f, 1e-3f) << "follows the finger";
  // Content of 1000 in a view of 400 can travel 600, so a drag far past that stops there.
  in.queueTouchMove(1, {150, 2000});
  frame();
  EXPECT_NEAR(ct.anchoredPosition.y, 600.0f, 1e-3f) << "stops at the bottom of the content";
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-4f);
  in.queueTouchUp(1, {150, 2000});
  frames(2);
  EXPECT_EQ(clicks, 0);

  scroll.scrollToStart();
  EXPECT_NEAR(ct.anchoredPosition.y, 0.0f, 1e-3f);
  // Halfway between start and end is 600 * 0.5 = 300.
  scroll.setVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(ct.anchoredPosition.y, 300.0f, 1e-3f);
}

TEST_F(UiTest, ClickCentreTapsThroughTheEventSystemAndInvokeSkipsIt) {
  world.input().setScreenSize(1440, 2560);
  int clicks = 0;
  Button& b = button(*root, "Buy", Rect{100, 100, 200, 80}, &clicks);
  // The button's centre is 200, 140 in canvas units, which at scale 2 is 400, 280 in pixels. The
  // call only queues the tap; the frames below deliver it.
  const auto at = clickCentre(b.gameObject(), 900);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->x, 400.0f, 1e-3f) << "pixels at twice the reference size";
  EXPECT_NEAR(at->y, 280.0f, 1e-3f);
  EXPECT_EQ(clicks, 0) << "nothing happens before the frames run";
  frames(2);
  EXPECT_EQ(clicks, 1);

  // A cover on top takes the tap, as it would a player's.
  box("Cover", Rect{0, 0, 720, 1280}).addComponent<Image>();
  // The tap is still sent, but the hit test gives it to the cover, so the count stays at 1.
  clickCentre(b.gameObject(), 901);
  frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(invokeButton(b.gameObject())) << "invoke ignores what lies on top";
  EXPECT_EQ(clicks, 2);

  b.interactable = false;
  EXPECT_FALSE(invokeButton(b.gameObject()));
  b.interactable = true;
  b.gameObject().setActive(false);
  EXPECT_FALSE(invokeButton(b.gameObject()));
  // An inactive button has no place to tap, so the result is empty rather than a position.
  EXPECT_FALSE(clickCentre(b.gameObject(), 902));
  EXPECT_FALSE(invokeButton(*root)) << "no button there";
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ListenersAreNotCopiedWithATemplate) {
  GameObject& tpl = world.createTemplate("Row");
  tpl.addComponent<RectTransform>();
  tpl.addComponent<Image>();
  int clicks = 0;
  tpl.addComponent<Button>().onClick.addListener([&] { ++clicks; });
  GameObject& row = world.instantiate(tpl, root);
  auto* b = row.getComponent<Button>();
  ASSERT_NE(b, nullptr);
  // A copied listener would make each row run the template's callback too, here adding 1 to the 10
  // and giving 11.
  EXPECT_EQ(b->onClick.listenerCount(), 0u);
  b->onClick.addListener([&] { clicks += 10; });
  EXPECT_TRUE(b->invoke());
  EXPECT_EQ(clicks, 10);
}

}  // namespace
}  // namespace tb::test

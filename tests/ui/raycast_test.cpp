/*
 * Checks which UI elements a screen point reaches and in what order, first by raycasting directly
 * and then through the event system's per-touch state. The raycast tests place overlapping boxes
 * on the fixture's canvas and compare the names of the hits, so order and absence are both
 * checked. They query right after changing a component, without stepping a frame, whereas the
 * touch test has to run a frame before queued input shows up.
 */
#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

std::vector<std::string> namesAt(World& w, Vec2 p) {
  std::vector<std::string> out;
  for (const UiHit& h : raycastAll(w, p)) out.push_back(h.object->name());
  return out;
}

TEST_F(UiTest, RaycastListsHitsTopmostFirstBySortOrderThenHierarchy) {
  box("Back", Rect{0, 0, 400, 400}).addComponent<Image>();
  GameObject& front = box("Front", Rect{100, 100, 100, 100});
  front.addComponent<Image>();
  // Child rectangles are relative to the parent, so this covers 100 to 150 on both axes: (120,
  // 120) hits it, while (170, 170) reaches only Front.
  box(front, "FrontChild", Rect{0, 0, 50, 50}).addComponent<Image>();
  GameObject& overlayRoot = world.createObject("Overlay");
  auto& overlay = overlayRoot.addComponent<Canvas>();
  box(overlayRoot, "Popup", Rect{0, 0, 720, 1280}).addComponent<Image>();

  // Popup covers the whole screen, so only the sort order decides whether it comes last or first
  // in the list.
  overlay.sortOrder = -1;
  EXPECT_EQ(namesAt(world, {120, 120}), (std::vector<std::string>{"FrontChild", "Front", "Back", "Popup"}));
  overlay.sortOrder = 1;
  EXPECT_EQ(namesAt(world, {120, 120}).front(), "Popup") << "a higher sort order draws, and is hit, on top";
  EXPECT_EQ(namesAt(world, {170, 170}), (std::vector<std::string>{"Popup", "Front", "Back"}));
}

TEST_F(UiTest, RaycastSkipsWhatCannotBeHit) {
  // Area, Label, Ghost, Hidden and Off share one rectangle, so a single query at (50, 50) shows
  // that Area alone can be hit.
  GameObject& area = box("Area", Rect{0, 0, 100, 100});
  area.addComponent<Image>();
  GameObject& label = box("Label", Rect{0, 0, 100, 100});
  label.addComponent<Text>().text = "not a target by default";

  GameObject& ghost = box("Ghost", Rect{0, 0, 100, 100});
  ghost.addComponent<Image>();
  ghost.addComponent<CanvasGroup>().blocksRaycasts = false;

  GameObject& hidden = box("Hidden", Rect{0, 0, 100, 100});
  hidden.addComponent<Image>();
  hidden.setActive(false);

  GameObject& off = box("Off", Rect{0, 0, 100, 100});
  off.addComponent<Image>().setEnabled(false);

  GameObject& viewport = box("Viewport", Rect{200, 0, 100, 100});
  viewport.addComponent<RectMask>();
  // Lands at x 200 to 300, y 150 to 250. The point (250, 200) is inside it but above the viewport,
  // which ends at y 100.
  box(viewport, "ScrolledAway", Rect{0, 150, 100, 100}).addComponent<Image>();

  EXPECT_EQ(namesAt(world, {50, 50}), (std::vector<std::string>{"Area"}));
  EXPECT_TRUE(namesAt(world, {250, 200}).empty()) << "masked out by the viewport";
  EXPECT_TRUE(namesAt(world, {101, 50}).empty()) << "just outside";
  EXPECT_EQ(namesAt(world, {100, 100}), (std::vector<std::string>{"Area"})) << "edges count as inside";

  root->getComponent<Canvas>()->setEnabled(false);
  EXPECT_TRUE(namesAt(world, {50, 50}).empty()) << "a disabled canvas shows nothing";
}

// A hit-test filter like the game's: hits count only while a flag holds.
struct OnlyWhen : Behaviour<OnlyWhen>, RaycastFilter {
  static constexpr std::string_view kTypeName = "OnlyWhen";
  // Starts out refusing, so the first raycast in the test finds nothing although the image is
  // there.
  bool allow = false;
  bool isRaycastLocationValid(Vec2) const override { return allow; }
};

TEST_F(UiTest, RaycastFiltersCanRefuseAHit) {
  GameObject& area = box("Area", Rect{0, 0, 100, 100});
  area.addComponent<Image>();
  auto& filter = area.addComponent<OnlyWhen>();
  EXPECT_TRUE(namesAt(world, {50, 50}).empty());
  filter.allow = true;
  EXPECT_EQ(namesAt(world, {50, 50}).size(), 1u);
}

TEST_F(UiTest, PointerIsOverUiOnlyAboveARaycastTarget) {
  int clicks = 0;
  button(*root, "Play", Rect{0, 0, 200, 100}, &clicks);
  box("Caption", Rect{400, 0, 200, 100}).addComponent<Text>().text = "Score";

  Input& in = world.input();
  in.queueTouchDown(1, {50, 50});    // on the button
  in.queueTouchDown(2, {500, 50});   // on the text only
  in.queueTouchDown(3, {300, 600});  // on nothing
  frame();
  EXPECT_TRUE(events->isPointerOverUi());
  EXPECT_TRUE(events->isPointerOverUi(1));
  EXPECT_FALSE(events->isPointerOverUi(2)) << "texts do not take pointers";
  EXPECT_FALSE(events->isPointerOverUi(3));
  EXPECT_FALSE(events->isPointerOverUi(7)) << "no such touch";

  in.queueTouchUp(1, {50, 50});
  // Touches 2 and 3 are still down but over no target, so once touch 1 is gone the query without a
  // finger id turns false too.
  frame();
  EXPECT_TRUE(isPointerOverUi(world, 1)) << "the frame a touch ends still counts";
  frame();
  EXPECT_FALSE(isPointerOverUi(world)) << "gone the frame after";
}

}  // namespace
}  // namespace tb::test

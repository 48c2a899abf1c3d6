/*
 * Compares the rectangles that elements report with ones worked out by hand, in canvas units and
 * in pixels, with y growing upwards from the bottom-left. The first tests read a rectangle
 * straight after setting anchors, pivot, position and size. The vertical layout tests run a frame
 * before reading, because the group places its rows and fits its own height during the frame. One
 * test checks the canvas scale formula without a world.
 */
#include <cmath>

#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

// The expected rectangle is a function of the canvas size, because anchors are fractions of the
// parent and a taller canvas moves or stretches the element.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, size;
  Rect (*expected)(Vec2 canvas);  // canvas units, for a canvas of that size
};

const LayoutCase kLayouts[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     [](Vec2 c) {
       // Anchor point plus position, less the pivot's share of the size: on 720x1280 that is 360 +
       // 10 - 50 = 320 and 640 + 20 - 25 = 635.
       return Rect{c.x / 2 + 10 - 50, c.y / 2 + 20 - 25, 100, 50};
     }},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     [](Vec2 c) {
       // With the anchors apart, size is added to the span between them, so -20 and -40 shrink it;
       // the central pivot splits this into margins of 10 and 20 on each side.
       return Rect{10, 20, c.x - 20, c.y - 40};
     }},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {50, 50},
     [](Vec2 c) {
       // The pivot is the element's own top-right corner, set 10 in from the canvas corner; its 50
       // units of size reach back from there, to 60.
       return Rect{c.x - 60, c.y - 60, 50, 50};
     }},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 100},
     [](Vec2 c) {
       return Rect{0, c.y - 100, c.x, 100};
     }},
    {"pivot off centre",
     {0.5f, 0},
     {0.5f, 0},
     {0, 0},
     {0, 30},
     {80, 40},
     [](Vec2 c) {
       return Rect{c.x / 2, 30, 80, 40};
     }},
};

// The width sets the scale against a reference of 720: 1440 / 720 = 2, while a 720x1600 screen
// keeps scale 1 and has 1600 units of height.
struct Screen {
  int width, height;
  float scale;  // pixels per canvas unit
  Vec2 canvas;  // canvas size in units
};

// Matching the width: a taller phone gets more canvas height, a larger one a larger scale.
const Screen kScreens[] = {
    {720, 1280, 1.0f, {720, 1280}}, {1440, 2560, 2.0f, {720, 1280}}, {720, 1600, 1.0f, {720, 1600}}};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndSizeOnEveryScreen) {
  for (const Screen& s : kScreens) {
    world.input().setScreenSize(s.width, s.height);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s.scale);
    for (const LayoutCase& c : kLayouts) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(s.width) + "x" + std::to_string(s.height));
      GameObject& o = world.createObject(c.name, root);
      auto& t = o.addComponent<RectTransform>();
      t.anchorMin = c.anchorMin;
      t.anchorMax = c.anchorMax;
      t.pivot = c.pivot;
      t.anchoredPosition = c.anchored;
      t.sizeDelta = c.size;
      const Rect want = c.expected(s.canvas);
      expectRect(t.worldRect(), want, "canvas units");
      expectRect(t.screenRect(), Rect{want.x * s.scale, want.y * s.scale, want.width * s.scale, want.height * s.scale},
                 "pixels");
      // rect() is relative to the pivot, so the centred case gives {-50, -25, 100, 50} wherever
      // the element stands.
      expectRect(t.rect(), Rect{-want.width * c.pivot.x, -want.height * c.pivot.y, want.width, want.height},
                 "about the pivot");
    }
  }
}

TEST_F(UiTest, ScaleActsAboutThePivotAndCarriesToChildren) {
  GameObject& panel = world.createObject("Panel", root);
  auto& pt = panel.addComponent<RectTransform>();  // 100x100 at the centre
  panel.transform().setLocalScale({2, 2, 1});
  GameObject& corner = box(panel, "Corner", Rect{0, 0, 10, 10});
  // The centre (360, 640) stays put while the half size grows from 50 to 100, so the left edge is
  // at 260 and the bottom at 540.
  expectRect(pt.worldRect(), Rect{260, 540, 200, 200});
  expectRect(corner.getComponent<RectTransform>()->worldRect(), Rect{260, 540, 20, 20});
}

TEST_F(UiTest, ScreenPositionAndOffsetsPlaceElements) {
  world.input().setScreenSize(1440, 2560);
  GameObject& marker = world.createObject("Marker", root);
  auto& t = marker.addComponent<RectTransform>();
  t.anchorMin = t.anchorMax = Vec2(1.0f);  // anchors must not matter
  t.setScreenPosition({100, 200});
  const Vec2 centre = t.screenRect().center();
  EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 200.0f, 1e-3f);

  GameObject& dialog = world.createObject("Dialog", &marker);
  auto& d = dialog.addComponent<RectTransform>();
  // A stray position that stretchToParent has to clear, or the dialog would land far from its
  // parent.
  d.anchoredPosition = {646.28f, -1258.3f};
  d.stretchToParent();
  expectRect(d.worldRect(), t.worldRect(), "stretched over its parent");
  // The left edge moves in by 5 and the right edge by 5, so the width loses 10.
  d.setOffsets({5, 5}, {-5, -5});
  EXPECT_NEAR(d.worldRect().width, t.worldRect().width - 10.0f, 1e-3f);
}

// The width ratio is 2 and the height ratio 1. Halfway gives the square root of 2 rather than 1.5,
// so the blend is geometric, and a match of -3 is clamped to 0.
TEST(CanvasScale, BlendsWidthAndHeightMatches) {
  struct Case {
    float match, expected;
  } cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}, {-3.0f, 2.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(canvasScaleFactor({1440, 1280}, {720, 1280}, c.match), c.expected, 1e-5f) << c.match;
  EXPECT_EQ(canvasScaleFactor({0, 0}, {720, 1280}, 0.0f), 1.0f) << "a minimised window keeps finite sizes";
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
  GameObject& list = box("List", Rect{0, 0, 200, 50});
  auto& lt = *list.getComponent<RectTransform>();
  // With the pivot at the top, a change of height moves the bottom edge and leaves the top at
  // 1100.
  lt.pivot = {0, 1};
  lt.anchoredPosition = {0, 1100};
  auto& group = list.addComponent<VerticalLayoutGroup>();
  group.paddingTop = 10;
  group.paddingLeft = group.paddingRight = 5;
  group.spacing = 4;
  group.fitHeightToContent = true;
  // The 99 belongs to the row switched off below; counting it would shift the last row and the
  // list's height.
  const float heights[] = {20, 30, 99, 40};
  std::vector<RectTransform*> rows;
  for (float h : heights) rows.push_back(box(list, "Row", Rect{0, 0, 50, h}).getComponent<RectTransform>());
  rows[2]->gameObject().setActive(false);

  frame();
  // 1100 - 10 - 20 = 1070, and the width is 200 less 5 on each side.
  expectRect(rows[0]->worldRect(), Rect{5, 1070, 190, 20}, "first row under the padding");
  expectRect(rows[1]->worldRect(), Rect{5, 1036, 190, 30}, "second row one gap lower");
  expectRect(rows[3]->worldRect(), Rect{5, 992, 190, 40}, "the inactive row takes no room");
  // 10 + 20 + 4 + 30 + 4 + 40 = 108, reaching down from 1100 to 992.
  expectRect(lt.worldRect(), Rect{0, 992, 200, 108}, "the list fits its rows, its top in place");

  group.fitHeightToContent = false;
  group.childControlHeight = true;
  group.spacing = 10;
  // Set by hand, because fitting left the height at 108 and no longer adjusts it.
  lt.sizeDelta.y = 100;
  group.paddingTop = 0;
  rows[0]->gameObject().setActive(false);
  frame();
  // (100 - 10) / 2 = 45 for each of the two active rows; the last one ends at the list's bottom,
  // 1100 - 100 = 1000.
  EXPECT_NEAR(rows[1]->worldRect().height, 45.0f, 1e-3f) << "two rows share 100 less one gap";
  EXPECT_NEAR(rows[3]->worldRect().y, 1000.0f, 1e-3f);
}

TEST_F(UiTest, AFittedListKeepsItsAnchorsShareOfItsParentsHeight) {
  // The list spans the middle half of its panel's height; fitting its rows, sizeDelta makes up
  // the difference between the rows and that share, and the rows hang from the list's top.
  GameObject& panel = box("Panel", Rect{100, 100, 300, 400});
  GameObject& list = world.createObject("List", &panel);
  auto& lt = list.addComponent<RectTransform>();
  lt.anchorMin = {0.0f, 0.25f};
  lt.anchorMax = {1.0f, 0.75f};
  lt.pivot = {0.0f, 1.0f};
  lt.anchoredPosition = Vec2(0.0f);
  lt.sizeDelta = Vec2(0.0f);
  list.addComponent<VerticalLayoutGroup>().fitHeightToContent = true;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(box(list, "Row", Rect{0, 0, 10, 50}).getComponent<RectTransform>());

  frame();
  EXPECT_NEAR(lt.sizeDelta.y, -50.0f, 1e-3f) << "150 of rows less half of 400";
  // The upper anchor is at 100 + 0.75 * 400 = 400, and the 150 of rows hang down from it to 250.
  expectRect(lt.worldRect(), Rect{100, 250, 300, 150}, "its top stays at the upper anchor");
  expectRect(rows[0]->worldRect(), Rect{100, 350, 300, 50});
  expectRect(rows[2]->worldRect(), Rect{100, 250, 300, 50});

  panel.getComponent<RectTransform>()->sizeDelta.y = 600;  // a taller panel: a larger share
  frame();
  // Half of 600 is 300, so 150 - 300 = -150; the upper anchor rises to 100 + 450 = 550 and the
  // bottom to 400.
  EXPECT_NEAR(lt.sizeDelta.y, -150.0f, 1e-3f);
  expectRect(lt.worldRect(), Rect{100, 400, 300, 150});
}

}  // namespace
}  // namespace tb::test

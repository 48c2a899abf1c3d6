// The interface on top of the scene: image colours, fill amounts, sibling order as drawing
// order, and text that is legible (its pixels differ from the panel behind it).
#include <algorithm>

#include "frontend_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tb::test {
namespace {

class UiRenderTest : public FrontendTest {
 protected:
  // An element placed by its bottom-left corner in canvas units (the canvas is 720 wide).
  GameObject& element(World& world, GameObject& parent, const char* name, Vec2 corner, Vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = Vec2(0.0f);
    r.pivot = Vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    return o;
  }
  Image& image(World& world, GameObject& parent, const char* name, Vec2 corner, Vec2 size, Vec4 colour,
               const char* sprite = "") {
    auto& img = element(world, parent, name, corner, size).addComponent<Image>();
    img.color = colour;
    img.sprite = sprite;
    return img;
  }
  GameObject& canvas(World& world) {
    GameObject& c = world.createObject("Canvas");
    c.addComponent<Canvas>();
    return c;
  }
  // Canvas units to picture pixels at 360 x 640 (half the reference size).
  static int px(float canvasUnits) { return static_cast<int>(canvasUnits * 0.5f); }
};

TEST_F(UiRenderTest, ImagesDrawInSiblingOrderWithTheirColours) {
  World world;
  GameObject& c = canvas(world);
  image(world, c, "Back", {100, 100}, {300, 300}, {1, 0, 0, 1});
  image(world, c, "Front", {250, 250}, {300, 300}, {0, 0, 1, 1});
  const RgbaImage shot = render(world, 360, 640);
  EXPECT_LE(distance(pixel(shot, px(150), px(150)), {255, 0, 0}), 6);
  EXPECT_LE(distance(pixel(shot, px(300), px(300)), {0, 0, 255}), 6) << "the later sibling is on top";
  EXPECT_LE(distance(pixel(shot, px(500), px(500)), {0, 0, 255}), 6);

  // Reordering the siblings reorders the drawing.
  c.child(1)->setSiblingIndex(0);
  const RgbaImage swapped = render(world, 360, 640);
  EXPECT_LE(distance(pixel(swapped, px(300), px(300)), {255, 0, 0}), 6);
}

TEST_F(UiRenderTest, FillAmountCutsTheImage) {
  World world;
  GameObject& c = canvas(world);
  auto& bar = image(world, c, "Bar", {100, 600}, {400, 80}, {0, 1, 0, 1});
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.setFillAmount(0.5f);
  auto& gauge = image(world, c, "Gauge", {100, 100}, {200, 200}, {1, 1, 0, 1});
  gauge.fillMethod = Image::FillMethod::Vertical;
  gauge.setFillAmount(0.25f);
  const RgbaImage shot = render(world, 360, 640);
  EXPECT_GT(pixel(shot, px(150), px(640)).g, 200) << "left of the fill";
  EXPECT_GT(distance(pixel(shot, px(450), px(640)), {0, 255, 0}), 150) << "right of the fill is empty";
  EXPECT_GT(pixel(shot, px(200), px(120)).r, 200) << "the bottom quarter";
  EXPECT_GT(distance(pixel(shot, px(200), px(250)), {255, 255, 0}), 150) << "above the quarter";
}

TEST_F(UiRenderTest, TextIsLegibleOnItsPanel) {
  World world;
  GameObject& c = canvas(world);
  image(world, c, "Panel", {60, 500}, {600, 200}, {0.1f, 0.15f, 0.3f, 1.0f});
  GameObject& label = element(world, c, "Label", {60, 500}, {600, 200});
  auto& text = label.addComponent<Text>();
  text.text = "Not Enough Coin";
  text.fontSize = 56;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = {1, 1, 1, 1};
  const RgbaImage shot = render(world, 360, 640);
  const Rgb panel = {int(0.1f * 255), int(0.15f * 255), int(0.3f * 255)};
  int lit = 0, background = 0;
  for (int x = px(60); x < px(660); ++x)
    for (int y = px(500); y < px(700); ++y) {
      const Rgb q = pixel(shot, x, y);
      if (q.r > 200 && q.g > 200 && q.b > 200)
        ++lit;
      else if (distance(q, panel) < 8)
        ++background;
    }
  EXPECT_GT(lit, 400) << "white letters";
  EXPECT_GT(background, lit) << "with the panel around them";
  // The centre alignment keeps the left and right edges of the panel clear.
  EXPECT_LE(distance(pixel(shot, px(70), px(600)), panel), 8);
  EXPECT_LE(distance(pixel(shot, px(650), px(600)), panel), 8);
}

// White text on a pale sky reads: light letters get a thin dark rim, dark letters none.
TEST_F(UiRenderTest, LightTextOnAPaleBackgroundGetsADarkRim) {
  for (const bool light : {true, false}) {
    SCOPED_TRACE(light ? "white letters" : "dark letters");
    World world;
    GameObject& c = canvas(world);
    const Vec4 sky{0.7f, 0.85f, 0.95f, 1.0f};
    image(world, c, "Sky", {0, 300}, {720, 400}, sky);
    GameObject& label = element(world, c, "Label", {60, 400}, {600, 200});
    auto& text = label.addComponent<Text>();
    text.text = "153 m";
    text.fontSize = 80;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = light ? Vec4(1.0f) : Vec4(0.3f, 0.2f, 0.1f, 1.0f);
    const RgbaImage shot = render(world, 360, 640);
    int dark = 0;
    for (int x = px(60); x < px(660); ++x)
      for (int y = px(400); y < px(600); ++y) {
        const Rgb q = pixel(shot, x, y);
        dark += q.r + q.g + q.b < 200 && q.b > q.r - 10;  // the rim's blue-black, not the brown letters
      }
    if (light)
      EXPECT_GT(dark, 60) << "a rim around the letters";
    else
      EXPECT_EQ(dark, 0) << "dark text is drawn as it is";
  }
}

// A coin, star or heart left untinted shows in its own colour; a tint given by the scene wins.
TEST_F(UiRenderTest, UntintedCoinsStarsAndHeartsShowInTheirOwnColour) {
  struct Case {
    const char* sprite;
    Vec4 tint;
    Rgb expected;
  };
  const Case cases[] = {
      {"coin", Vec4(1.0f), {255, 204, 51}},   {"star", Vec4(1.0f), {255, 217, 77}},
      {"heart", Vec4(1.0f), {242, 77, 89}},   {"coin", {0.2f, 0.9f, 0.3f, 1.0f}, {51, 230, 77}},
      {"panel", Vec4(1.0f), {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    World world;
    GameObject& root = canvas(world);
    image(world, root, "Icon", {200, 400}, {320, 320}, c.tint, c.sprite);
    const RgbaImage shot = render(world, 360, 640);
    // Near the middle, where every one of the shapes is filled.
    const Rgb seen = pixel(shot, px(360), px(545));
    const float scale =
        float(std::max({seen.r, seen.g, seen.b})) / float(std::max({c.expected.r, c.expected.g, c.expected.b}));
    const Rgb level{int(c.expected.r * scale), int(c.expected.g * scale), int(c.expected.b * scale)};
    EXPECT_LE(distance(seen, level), 60) << "the shape's hue (shading aside)";
  }
}

TEST_F(UiRenderTest, CaptureMatchesTheScreenAndWritesAPng) {
  World world;
  GameObject& c = canvas(world);
  image(world, c, "Corner", {0, 0}, {100, 100}, {1, 1, 1, 1});
  const RgbaImage shot = render(world, 300, 500);
  ASSERT_EQ(shot.width, 300);
  ASSERT_EQ(shot.height, 500);
  // Rows run from the top: the white corner is at the bottom-left of the picture.
  const std::size_t bottomLeft = static_cast<std::size_t>(shot.height - 1) * shot.width * 4;
  EXPECT_EQ(shot.pixels[bottomLeft], 255);
  const auto file = std::filesystem::temp_directory_path() / "tb_frontend_capture.png";
  EXPECT_TRUE(writePng(file, shot));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tb::test

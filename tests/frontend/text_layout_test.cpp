// Text laid out in its rectangle: wrapping, alignment, truncation, best fit, bad UTF-8.
#include "frontend/render/text_layout.h"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

using render::FontAtlas;

// Checks text layout and UTF-8 decoding on plain values, with no window or picture. The layout
// tests share one font atlas, loaded on first use, and build their styles through one helper.
// Boxes have their origin at the bottom left, so text at the top has the larger y.
const FontAtlas& fonts() {
  static const FontAtlas atlas = [] {
    FontAtlas a;
    std::string error;
    // Runs once, so a failed load is reported only in the test that first asks for the fonts.
    EXPECT_TRUE(a.loadDefault(error)) << error;
    return a;
  }();
  return atlas;
}

render::TextStyle style(float px, render::HAlign h = render::HAlign::Left, render::VAlign v = render::VAlign::Top) {
  render::TextStyle s;
  s.pixelSize = px;
  s.horizontal = h;
  s.vertical = v;
  return s;
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  const Rect box{0, 0, 200, 400};
  const auto layout = render::layoutText(fonts(), U"Collect More Coin by Running", style(24), box);
  EXPECT_GE(layout.lines, 2);
  for (const auto& g : layout.glyphs) {
    EXPECT_GE(g.min.x, -2.0f);
    EXPECT_LE(g.max.x, 202.0f);
  }
  auto unwrapped = style(24);
  // Without wrapping only a newline starts a new line, as the two cases below show.
  unwrapped.wrap = false;
  EXPECT_EQ(render::layoutText(fonts(), U"Collect More Coin by Running", unwrapped, box).lines, 1);
  EXPECT_EQ(render::layoutText(fonts(), U"line one\nline two", unwrapped, box).lines, 2);
}

TEST(TextLayout, AlignsNineWays) {
  const Rect box{100, 100, 400, 200};
  auto extent = [&](render::HAlign h, render::VAlign v) {
    const auto l = render::layoutText(fonts(), U"GO!", style(30, h, v), box);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& g : l.glyphs) {
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
    }
    return std::pair(lo, hi);
  };
  // The three pairs use each horizontal and each vertical alignment once. The box spans 100 to 500
  // across and 100 to 300 upwards, so its middle is (300, 200).
  auto [l1, h1] = extent(render::HAlign::Left, render::VAlign::Top);
  EXPECT_NEAR(l1.x, 100.0f, 6.0f);
  EXPECT_NEAR(h1.y, 300.0f, 12.0f);
  auto [l2, h2] = extent(render::HAlign::Right, render::VAlign::Bottom);
  EXPECT_NEAR(h2.x, 500.0f, 6.0f);
  EXPECT_NEAR(l2.y, 100.0f, 12.0f);
  auto [l3, h3] = extent(render::HAlign::Center, render::VAlign::Middle);
  EXPECT_NEAR((l3.x + h3.x) * 0.5f, 300.0f, 4.0f);
  EXPECT_NEAR((l3.y + h3.y) * 0.5f, 200.0f, 8.0f);
}

TEST(TextLayout, TruncatesLinesBelowTheBoxAndBestFitShrinks) {
  const Rect box{0, 0, 120, 40};
  const std::u32string text = U"one two three four five six";
  // Two lines of 24 pixels need about 48, more than the box's 40, so only one is kept.
  EXPECT_EQ(render::layoutText(fonts(), text, style(24), box).lines, 1);
  auto overflow = style(24);
  overflow.truncate = false;
  EXPECT_GT(render::layoutText(fonts(), text, overflow, box).lines, 1);
  const float fitted = render::bestFitSize(fonts(), text, style(24), box, 6.0f, 40.0f);
  EXPECT_LT(fitted, 24.0f);
  EXPECT_GE(fitted, 6.0f);
  // Short text in a roomy box grows to the upper limit, past the style's own 24.
  EXPECT_EQ(render::bestFitSize(fonts(), U"hi", style(24), {0, 0, 400, 400}, 6.0f, 40.0f), 40.0f);
}

TEST(TextLayout, Utf8DecodingSurvivesBadBytes) {
  EXPECT_EQ(render::decodeUtf8("caf\xc3\xa9"), std::u32string(U"caf\u00e9"));
  // The literal is split because a hex escape takes in every hex digit after it, and b is one.
  EXPECT_EQ(render::decodeUtf8("a\xff"
                               "b"),
            std::u32string(U"a\uFFFD"
                           "b"));
  // A three-byte character cut short yields one replacement for each of its two bytes.
  EXPECT_EQ(render::decodeUtf8("\xe2\x82"), std::u32string(U"\uFFFD\uFFFD"));
  // Characters the fonts lack still lay out (as '?').
  EXPECT_EQ(render::layoutText(fonts(), U"\u4e2d", style(20), {0, 0, 100, 100}).glyphs.size(), 1u);
}

}  // namespace
}  // namespace tb::test

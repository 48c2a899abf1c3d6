#pragma once
// Lays text out in a rectangle: lines broken at "\n" and, when wrapping, at spaces; aligned
// nine ways; lines below the rectangle cut when truncating. Pixels with y up.
#include <string>
#include <vector>

#include "frontend/render/font_atlas.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace tb::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  FontFace face = FontFace::Regular;
  float pixelSize = 16.0f;
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1.0f;
};

struct LaidGlyph {
  Vec2 min{0.0f}, max{0.0f};      // pixels, y up
  Vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates of min and max
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  Vec2 size{0.0f};  // of the laid-out block
  int lines = 0;
};

TextLayout layoutText(const FontAtlas& atlas, const std::u32string& text, const TextStyle& style, const Rect& box);

// The largest whole pixel size from minSize to maxSize at which the text fits the box (wrapped as
// the style says); minSize when none does.
float bestFitSize(const FontAtlas& atlas, const std::u32string& text, TextStyle style, const Rect& box, float minSize,
                  float maxSize);

}  // namespace tb::render

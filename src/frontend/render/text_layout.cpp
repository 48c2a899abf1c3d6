/*
 * Turns a string into positioned glyph quads, and searches for a font size that fits a box.
 * breakLines cuts the text into measured lines, then layoutText places them from the top down and
 * walks a pen along each. bestFitSize repeats the whole layout at falling sizes. Widths and pen
 * steps both use glyph advances plus kerning at the same scale, and must stay in step or aligned
 * lines would drift.
 */
#include "frontend/render/text_layout.h"

#include <algorithm>

namespace tb::render {
namespace {

struct Line {
  std::u32string text;
  float width = 0.0f;
};

// Kerning counts only between neighbours, so the width of two joined pieces can differ from the
// sum of their widths. That is why breakLines measures whole candidates.
float advanceOf(const FontAtlas& atlas, FontFace face, const std::u32string& s, float scale) {
  float w = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    w += atlas.glyph(face, s[i]).advance * scale;
    if (i + 1 < s.size()) w += atlas.kerning(face, s[i], s[i + 1]) * scale;
  }
  return w;
}

// Each paragraph gives at least one line, so blank lines keep their height and even empty text
// yields one line.
std::vector<Line> breakLines(const FontAtlas& atlas, const std::u32string& text, const TextStyle& style,
                             float maxWidth) {
  const float scale = style.pixelSize / FontAtlas::kBaseSize;
  std::vector<Line> lines;
  std::u32string paragraph;
  auto flushParagraph = [&](const std::u32string& p) {
    // A box without width cannot wrap anything; the paragraph stays on one line.
    if (!style.wrap || maxWidth <= 0.0f) {
      lines.push_back({p, advanceOf(atlas, style.face, p, scale)});
      return;
    }
    std::u32string current;
    std::size_t i = 0;
    while (i <= p.size()) {
      // The next word with the spaces before it.
      std::size_t end = i;
      while (end < p.size() && p[end] == U' ') ++end;
      while (end < p.size() && p[end] != U' ') ++end;
      // Spaces travel with the word after them: "to be" splits into "to" and " be".
      const std::u32string word = p.substr(i, end - i);
      std::u32string candidate = current + word;
      if (current.empty() || advanceOf(atlas, style.face, candidate, scale) <= maxWidth) {
        current = std::move(candidate);
      } else {
        lines.push_back({current, advanceOf(atlas, style.face, current, scale)});
        // Spaces at the break are dropped, so the new line starts flush with its first letter.
        std::size_t lead = word.find_first_not_of(U' ');
        current = lead == std::u32string::npos ? std::u32string() : word.substr(lead);
      }
      // A word longer than the box breaks between characters.
      while (!current.empty() && advanceOf(atlas, style.face, current, scale) > maxWidth && current.size() > 1) {
        // At least one character is taken even if it is wider than the box, otherwise the loop
        // would never end.
        std::size_t fit = 1;
        while (fit < current.size() && advanceOf(atlas, style.face, current.substr(0, fit + 1), scale) <= maxWidth)
          ++fit;
        lines.push_back({current.substr(0, fit), advanceOf(atlas, style.face, current.substr(0, fit), scale)});
        current = current.substr(fit);
      }
      if (end >= p.size()) break;
      i = end;
    }
    lines.push_back({current, advanceOf(atlas, style.face, current, scale)});
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      flushParagraph(paragraph);
      paragraph.clear();
    } else if (c != U'\r') {
      paragraph.push_back(c == U'\t' ? U' ' : c);
    }
  }
  // The last paragraph has no newline to flush it, so "a\n" makes two lines, the second empty.
  flushParagraph(paragraph);
  return lines;
}

}  // namespace

TextLayout layoutText(const FontAtlas& atlas, const std::u32string& text, const TextStyle& style, const Rect& box) {
  TextLayout out;
  const float scale = style.pixelSize / FontAtlas::kBaseSize;
  const FontMetrics& m = atlas.metrics(style.face);
  const float lineHeight = m.lineHeight() * scale * style.lineSpacing;
  const auto lines = breakLines(atlas, text, style, box.width);
  const float total = lineHeight * static_cast<float>(lines.size());
  float top = box.y + box.height;
  // Centres the block: in a box 100 high at y 0, 40 pixels of text start at 50 + 20 = 70.
  if (style.vertical == VAlign::Middle) top = box.y + box.height * 0.5f + total * 0.5f;
  if (style.vertical == VAlign::Bottom) top = box.y + total;
  float widest = 0.0f;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const float baseline = top - m.ascent * scale - lineHeight * static_cast<float>(li);
    // The first line is kept even in a box too low for it, and one pixel of slack stops rounding
    // from cutting a line that just fits.
    if (style.truncate && li > 0 && baseline + m.descent * scale < box.y - 1.0f) break;
    const Line& line = lines[li];
    widest = std::max(widest, line.width);
    ++out.lines;
    float pen = box.x;
    if (style.horizontal == HAlign::Center) pen = box.x + (box.width - line.width) * 0.5f;
    if (style.horizontal == HAlign::Right) pen = box.x + box.width - line.width;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const char32_t c = line.text[i];
      const Glyph& g = atlas.glyph(style.face, c);
      // Spaces and glyphs without width get no quad but still move the pen.
      if (c != U' ' && g.x1 > g.x0) {
        LaidGlyph q;
        // Glyph y runs downwards from the baseline, the layout upwards, so y1 gives the bottom
        // edge and v1 goes with it.
        q.min = {pen + g.x0 * scale, baseline - g.y1 * scale};
        q.max = {pen + g.x1 * scale, baseline - g.y0 * scale};
        q.uvMin = {g.u0, g.v1};
        q.uvMax = {g.u1, g.v0};
        out.glyphs.push_back(q);
      }
      pen += g.advance * scale;
      if (i + 1 < line.text.size()) pen += atlas.kerning(style.face, c, line.text[i + 1]) * scale;
    }
  }
  out.size = {widest, lineHeight * static_cast<float>(out.lines)};
  return out;
}

float bestFitSize(const FontAtlas& atlas, const std::u32string& text, TextStyle style, const Rect& box, float minSize,
                  float maxSize) {
  // With truncation on, cut lines would not count in the height and text too long for the box
  // would seem to fit.
  style.truncate = false;
  for (float size = std::max(maxSize, minSize); size > minSize; size -= 1.0f) {
    style.pixelSize = size;
    const TextLayout l = layoutText(atlas, text, style, box);
    // Wrapped text is judged by height alone, since its lines were already broken to the width.
    // Half a pixel of slack absorbs rounding.
    if (l.size.y <= box.height + 0.5f && (style.wrap || l.size.x <= box.width + 0.5f)) return size;
  }
  return minSize;
}

}  // namespace tb::render

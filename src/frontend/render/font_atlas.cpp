#include "frontend/render/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// Our own copy, private to this file (the system library builds it without our flags).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace tb::render {
namespace {

constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;

std::vector<char32_t> charset() {
  std::vector<char32_t> out;
  for (char32_t c = 32; c < 127; ++c) out.push_back(c);
  for (char32_t c = 160; c < 256; ++c) out.push_back(c);
  for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026', U'\u20AC',
                     U'\u2190', U'\u2192', U'\u2605', U'\u2665', U'\uFFFD'})
    out.push_back(c);
  return out;
}

}  // namespace

bool FontAtlas::addFace(Face& face, const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + path.string();
    return false;
  }
  face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  face.offset = stbtt_GetFontOffsetForIndex(face.file.data(), 0);
  stbtt_fontinfo f;
  if (face.file.empty() || face.offset < 0 || !stbtt_InitFont(&f, face.file.data(), face.offset)) {
    error = "not a usable TrueType font: " + path.string();
    return false;
  }
  face.scale = stbtt_ScaleForMappingEmToPixels(&f, kBaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
  face.metrics = {ascent * face.scale, descent * face.scale, gap * face.scale};
  // Kerning of the ASCII pairs, looked up per frame without touching the font tables.
  for (char32_t a = 32; a < 127; ++a)
    for (char32_t b = 32; b < 127; ++b)
      if (int k = stbtt_GetCodepointKernAdvance(&f, static_cast<int>(a), static_cast<int>(b)); k != 0)
        face.kerning[a << 8 | b] = k * face.scale;
  return true;
}

bool FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error) {
  if (!addFace(faces_[0], regular, error) || !addFace(faces_[1], bold, error)) return false;
  struct Bitmap {
    int face;
    char32_t codepoint;
    int w, h, xoff, yoff;
    unsigned char* data;
  };
  std::vector<Bitmap> bitmaps;
  const auto chars = charset();
  for (int fi = 0; fi < 2; ++fi) {
    stbtt_fontinfo f;
    stbtt_InitFont(&f, faces_[fi].file.data(), faces_[fi].offset);
    for (char32_t c : chars) {
      if (c != U' ' && stbtt_FindGlyphIndex(&f, static_cast<int>(c)) == 0) continue;
      Bitmap b{fi, c, 0, 0, 0, 0, nullptr};
      b.data = stbtt_GetCodepointSDF(&f, faces_[fi].scale, static_cast<int>(c), kPadding, kOnEdge, kDistanceScale, &b.w,
                                     &b.h, &b.xoff, &b.yoff);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&f, static_cast<int>(c), &advance, &bearing);
      Glyph g;
      g.advance = advance * faces_[fi].scale;
      g.x0 = static_cast<float>(b.xoff);
      g.y0 = static_cast<float>(b.yoff);
      g.x1 = static_cast<float>(b.xoff + b.w);
      g.y1 = static_cast<float>(b.yoff + b.h);
      faces_[fi].glyphs[c] = g;
      bitmaps.push_back(b);
    }
  }
  // Shelf packing, tallest first.
  std::vector<std::size_t> order(bitmaps.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
  width_ = 1024;
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> at(bitmaps.size());
  for (std::size_t i : order) {
    const Bitmap& b = bitmaps[i];
    if (x + b.w + 1 > width_) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    at[i] = {x, y};
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    Glyph& g = faces_[b.face].glyphs[b.codepoint];
    const auto [gx, gy] = at[i];
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.data + row * b.w, b.w, pixels_.begin() + (static_cast<std::ptrdiff_t>(gy + row) * width_ + gx));
    g.u0 = static_cast<float>(gx) / width_;
    g.v0 = static_cast<float>(gy) / height_;
    g.u1 = static_cast<float>(gx + b.w) / width_;
    g.v1 = static_cast<float>(gy + b.h) / height_;
    if (b.data) stbtt_FreeSDF(b.data, nullptr);
  }
  return true;
}

bool FontAtlas::loadDefault(std::string& error) {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  return load(dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf", error);
}

const Glyph& FontAtlas::glyph(FontFace face, char32_t codepoint) const {
  const auto& glyphs = faces_[static_cast<int>(face)].glyphs;
  if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
  if (auto it = glyphs.find(U'?'); it != glyphs.end()) return it->second;
  static const Glyph none;
  return none;
}

float FontAtlas::kerning(FontFace face, char32_t left, char32_t right) const {
  if (left >= 128 || right >= 128) return 0.0f;
  const auto& pairs = faces_[static_cast<int>(face)].kerning;
  auto it = pairs.find(left << 8 | right);
  return it == pairs.end() ? 0.0f : it->second;
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace tb::render

/*
 * Turns two TrueType files into one 8-bit distance-field texture plus per-face glyph, kerning and
 * metric tables. Loading reads both faces, hashes their bytes and the settings into a key, then
 * either restores the finished tables from the cache file or rasterises, packs and saves them. The
 * font bytes must be in place first, because both the key and the rasteriser work from them. After
 * that, text drawing needs just table lookups, fed with code points from the UTF-8 decoder at the
 * end.
 */
#include "frontend/render/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.h"

// Our own copy, private to this file (the system library builds it without our flags).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace tb::render {
namespace {

// Pixels of field kept around each outline, and so the widest distance outside a glyph that can
// still be told apart.
constexpr int kPadding = 5;
// Bump when the layout of the cache file or the way the atlas is made changes.
constexpr std::uint32_t kCacheVersion = 1;
constexpr char kCacheMagic[4] = {'T', 'B', 'F', 'A'};
constexpr unsigned char kOnEdge = 128;
// Field steps per pixel: 128 / 5 = 25.6. The value is 128 on the outline and falls to 0 five
// pixels outside it; inside it rises until it saturates at 255.
constexpr float kDistanceScale = 128.0f / kPadding;

// The order counts as well as the content, since cacheKey() hashes this list in sequence. U+FFFD
// is included because decodeUtf8() emits it for malformed bytes.
std::vector<char32_t> charset() {
  std::vector<char32_t> out;
  for (char32_t c = 32; c < 127; ++c) out.push_back(c);
  for (char32_t c = 160; c < 256; ++c) out.push_back(c);
  for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026', U'\u20AC',
                     U'\u2190', U'\u2192', U'\u2605', U'\u2665', U'\u2713', U'\uFFFD'})
    out.push_back(c);
  return out;
}

}  // namespace

// Leaves in the face what build() relies on: the file bytes, the font's offset in them and the
// scale. Metrics are computed here on every load, though a cache hit replaces them with the stored
// ones.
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
  // Font units to pixels at the base size: with 2048 units per em the factor is 40 / 2048, about
  // 0.0195.
  face.scale = stbtt_ScaleForMappingEmToPixels(&f, kBaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
  face.metrics = {ascent * face.scale, descent * face.scale, gap * face.scale};
  return true;
}

bool FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error,
                     const std::filesystem::path& cacheFile) {
  // A failure here returns before the texture or its size is touched.
  if (!addFace(faces_[0], regular, error) || !addFace(faces_[1], bold, error)) return false;
  const std::uint64_t key = cacheKey();
  // With no cache path this is false without any file access, so the atlas is built.
  fromCache_ = !cacheFile.empty() && readCache(cacheFile, key);
  if (fromCache_) return true;
  build();
  if (!cacheFile.empty()) writeCache(cacheFile, key);
  return true;
}

// Runs in two passes: every glyph is rasterised first, then packed, since sorting by height needs
// all sizes. Texture coordinates wait for the second pass, when positions and the final height are
// known.
void FontAtlas::build() {
  for (Face& face : faces_) {
    stbtt_fontinfo f;
    // stb_truetype keeps pointers into the file bytes rather than a copy, so the vector must not
    // change while this is in use.
    stbtt_InitFont(&f, face.file.data(), face.offset);
    // Kerning of the ASCII pairs, looked up per frame without touching the font tables.
    face.kerning.clear();
    // Zero pairs are left out to keep the table small; kerning() reads a missing pair as 0.
    for (char32_t a = 32; a < 127; ++a)
      for (char32_t b = 32; b < 127; ++b)
        if (int k = stbtt_GetCodepointKernAdvance(&f, static_cast<int>(a), static_cast<int>(b)); k != 0)
          face.kerning[a << 8 | b] = k * face.scale;
  }
  // The pixel data is allocated by stb_truetype and held until the copy loop below frees it.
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
      // Index 0 is the font's missing-glyph box. Skipping it leaves the character out of the
      // table, so glyph() can fall back on the question mark.
      if (c != U' ' && stbtt_FindGlyphIndex(&f, static_cast<int>(c)) == 0) continue;
      // The zeros matter: for a blank glyph such as the space, stb_truetype returns null without
      // setting the sizes, and the later steps then see an empty bitmap.
      Bitmap b{fi, c, 0, 0, 0, 0, nullptr};
      b.data = stbtt_GetCodepointSDF(&f, faces_[fi].scale, static_cast<int>(c), kPadding, kOnEdge, kDistanceScale, &b.w,
                                     &b.h, &b.xoff, &b.yoff);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&f, static_cast<int>(c), &advance, &bearing);
      Glyph g;
      g.advance = advance * faces_[fi].scale;
      // The offsets already include the padding, so the quad is larger than the visible shape by
      // that margin.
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
  // Indices are sorted instead of the bitmaps, so a position in `at` still matches its bitmap.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
  width_ = 1024;
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> at(bitmaps.size());
  for (std::size_t i : order) {
    const Bitmap& b = bitmaps[i];
    // One empty texel separates neighbours, so filtering does not mix them. At x = 1000 a 23-wide
    // bitmap still fits (1000 + 23 + 1 = 1024), while a 24-wide one starts a new shelf.
    if (x + b.w + 1 > width_) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    at[i] = {x, y};
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // Smallest power of two that holds the last shelf and its gap: y = 200 with a shelf of 50 needs
  // 251 rows and gets 256.
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  // Zero reads as far outside any outline, so the gaps draw nothing.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    Glyph& g = faces_[b.face].glyphs[b.codepoint];
    const auto [gx, gy] = at[i];
    // A blank glyph has no rows, so its null data is never read.
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.data + row * b.w, b.w, pixels_.begin() + (static_cast<std::ptrdiff_t>(gy + row) * width_ + gx));
    g.u0 = static_cast<float>(gx) / width_;
    g.v0 = static_cast<float>(gy) / height_;
    g.u1 = static_cast<float>(gx + b.w) / width_;
    g.v1 = static_cast<float>(gy + b.h) / height_;
    if (b.data) stbtt_FreeSDF(b.data, nullptr);
  }
}

bool FontAtlas::loadDefault(std::string& error, const std::filesystem::path& cacheFile) {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  return load(dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf", error, cacheFile);
}

// ---- the cache file ----------------------------------------------------------------------------
// magic, version, key, width, height; per face: metrics, glyphs (codepoint, Glyph), kerning
// (pair, advance); then the pixels. Native byte order: the file never leaves this machine.

namespace {

// FNV-1a: a stable hash (std::hash may differ between builds), ample for telling inputs apart.
struct Fnv {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void add(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the object's raw bytes, so it suits plain values without padding, whose contents would
  // be indeterminate.
  template <class T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
};

// Appends raw object bytes, so it takes trivially copyable values and no pointers or containers.
class Writer {
 public:
  template <class T>
  void put(const T& value) {
    const auto* p = reinterpret_cast<const char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  std::string bytes;
};

// Keeps a reference, so the string must outlive the reader. The position never passes the end,
// which keeps the unsigned subtraction in get() from wrapping.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  const char* here() const { return bytes_.data() + at_; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// Ceilings on counts read from the file, so a corrupt number cannot drive a huge loop or
// allocation. The pair limit, 95 * 95 = 9025, is exactly what build() can produce from codes 32 to
// 126.
constexpr std::uint32_t kMostGlyphs = 4096;
constexpr std::uint32_t kMostKerningPairs = 95 * 95;
constexpr int kMostSide = 8192;

}  // namespace

std::uint64_t FontAtlas::cacheKey() const {
  Fnv f;
  f.add(kCacheVersion);
  f.add(kBaseSize);
  f.add(kPadding);
  f.add(kOnEdge);
  f.add(kDistanceScale);
  for (char32_t c : charset()) f.add(c);
  for (const Face& face : faces_) {
    // The length goes in ahead of the bytes, so moving bytes from one file to the other changes
    // the hashed sequence.
    f.add(face.file.size());
    f.add(face.file.data(), face.file.size());
  }
  return f.h;
}

// Parses into local faces and assigns the members after every check has passed, so a false return
// leaves the atlas as it was for build() to fill.
bool FontAtlas::readCache(const std::filesystem::path& file, std::uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // not made yet
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r(bytes);
  char magic[4] = {};
  std::uint32_t version = 0;
  std::uint64_t storedKey = 0;
  int width = 0, height = 0;
  if (!r.get(magic) || std::memcmp(magic, kCacheMagic, 4) != 0 || !r.get(version) || version != kCacheVersion ||
      !r.get(storedKey) || storedKey != key)
    return false;  // another build's or another font's: made again
  Face faces[2];
  // Once `ok` turns false it stays false and the loops below stop; whatever was half read is
  // dropped with the local faces.
  bool ok = r.get(width) && r.get(height) && width > 0 && height > 0 && width <= kMostSide && height <= kMostSide;
  for (int fi = 0; ok && fi < 2; ++fi) {
    Face& face = faces[fi];
    std::uint32_t glyphs = 0, pairs = 0;
    ok = r.get(face.metrics) && r.get(glyphs) && glyphs <= kMostGlyphs;
    for (std::uint32_t i = 0; ok && i < glyphs; ++i) {
      std::uint32_t c = 0;
      Glyph g;
      ok = r.get(c) && r.get(g);
      face.glyphs[c] = g;
    }
    ok = ok && r.get(pairs) && pairs <= kMostKerningPairs;
    for (std::uint32_t i = 0; ok && i < pairs; ++i) {
      std::uint32_t pair = 0;
      float advance = 0;
      ok = r.get(pair) && r.get(advance);
      face.kerning[pair] = advance;
    }
  }
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The rest must match the pixel count exactly, so both a truncated file and one with extra bytes
  // are rejected.
  if (!ok || r.left() != size) {
    tb::logWarning("fonts: the atlas cache " + file.string() + " is damaged; making it again");
    return false;
  }
  pixels_.assign(r.here(), r.here() + size);
  width_ = width;
  height_ = height;
  // The file bytes, scale and offset are not in the cache; those from addFace() stay in place.
  for (int fi = 0; fi < 2; ++fi) {
    faces_[fi].metrics = faces[fi].metrics;
    faces_[fi].glyphs = std::move(faces[fi].glyphs);
    faces_[fi].kerning = std::move(faces[fi].kerning);
  }
  return true;
}

// The order of fields must mirror readCache(). A failure is logged and goes no further, since the
// atlas in memory is already complete.
void FontAtlas::writeCache(const std::filesystem::path& file, std::uint64_t key) const {
  Writer w;
  w.put(kCacheMagic);
  w.put(kCacheVersion);
  w.put(key);
  w.put(width_);
  w.put(height_);
  for (const Face& face : faces_) {
    w.put(face.metrics);
    w.put(static_cast<std::uint32_t>(face.glyphs.size()));
    for (const auto& [c, g] : face.glyphs) {
      w.put(static_cast<std::uint32_t>(c));
      // The struct goes out as it lies in memory, so changing Glyph's fields calls for a new
      // kCacheVersion.
      w.put(g);
    }
    w.put(static_cast<std::uint32_t>(face.kerning.size()));
    for (const auto& [pair, advance] : face.kerning) {
      w.put(static_cast<std::uint32_t>(pair));
      w.put(advance);
    }
  }
  w.bytes.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());

  // Written beside and renamed over, so a reader never sees half a file.
  std::error_code ec;
  // An error here is not checked: if the directory is really absent, opening the partial file
  // fails and is reported below.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    // The scope closes the stream before the rename. The flush check also catches a failed open or
    // write, since the stream keeps its error state.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
    if (!out.flush()) {
      tb::logWarning("fonts: cannot write the atlas cache " + partial.string());
      std::filesystem::remove(partial, ec);
      return;
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    tb::logWarning("fonts: cannot write the atlas cache " + file.string() + ": " + ec.message());
    std::filesystem::remove(partial, ec);
  }
}

// The reference points into the face's table, so it should not be kept across another load. If
// even the question mark is absent, an empty glyph with no advance is returned.
const Glyph& FontAtlas::glyph(FontFace face, char32_t codepoint) const {
  const auto& glyphs = faces_[static_cast<int>(face)].glyphs;
  if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
  if (auto it = glyphs.find(U'?'); it != glyphs.end()) return it->second;
  static const Glyph none;
  return none;
}

float FontAtlas::kerning(FontFace face, char32_t left, char32_t right) const {
  // The packed key needs `right` to fit in 8 bits, or different pairs could collide. For 'A' and
  // 'V' it is 65 * 256 + 86 = 16726.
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
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is caught here, before the loop below would read
    // past it.
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 80 A2
    // starts as 2, becomes 0x80, then 0x2022, the bullet.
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
      // Skips just the lead byte, so what follows is decoded afresh: C3 41 gives U+FFFD and then
      // 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace tb::render

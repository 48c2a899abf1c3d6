#pragma once
// Glyphs of the interface fonts (DejaVu Sans, regular and bold) rasterised once with stb_truetype
// as signed distance fields into one texture, so text stays sharp at every size and can have an
// outline. CPU side only; the renderer uploads `pixels()`.
//
// Rasterising takes a good part of a second, so the result is kept in a cache file, used again
// while its key (a hash of both font files and of every setting the fields are made with)
// matches; a stale, foreign or damaged file is simply rebuilt.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace tb::render {

enum class FontFace { Regular = 0, Bold = 1 };

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v down
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen at the baseline, y down, base-size pixels
  float advance = 0;
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineGap = 0;  // base-size pixels; descent is negative
  float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
 public:
  static constexpr float kBaseSize = 40.0f;  // pixels per em the distance fields are made at

  // False with a reason when a font file is missing or unreadable. With a `cacheFile` the atlas
  // is read from it when it is current, else built and written to it.
  bool load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error,
            const std::filesystem::path& cacheFile = {});
  // The default fonts of the system's fonts-dejavu package.
  bool loadDefault(std::string& error, const std::filesystem::path& cacheFile = {});
  // Whether the last load came from the cache file.
  bool fromCache() const { return fromCache_; }

  // Unknown characters fall back on '?'.
  const Glyph& glyph(FontFace face, char32_t codepoint) const;
  float kerning(FontFace face, char32_t left, char32_t right) const;
  const FontMetrics& metrics(FontFace face) const { return faces_[static_cast<int>(face)].metrics; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool loaded() const { return width_ > 0; }

 private:
  struct Face {
    std::vector<unsigned char> file;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<char32_t, float> kerning;  // (left << 8 | right) of ASCII pairs
    FontMetrics metrics;
    float scale = 1.0f;
    int offset = 0;
  };
  bool addFace(Face& face, const std::filesystem::path& path, std::string& error);
  void build();
  std::uint64_t cacheKey() const;
  bool readCache(const std::filesystem::path& file, std::uint64_t key);
  void writeCache(const std::filesystem::path& file, std::uint64_t key) const;

  Face faces_[2];
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  bool fromCache_ = false;
};

// Decodes UTF-8; malformed bytes read as U+FFFD so bad text never stops a frame.
std::u32string decodeUtf8(const std::string& text);

}  // namespace tb::render

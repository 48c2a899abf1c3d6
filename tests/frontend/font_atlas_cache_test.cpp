// The font atlas is made once and then read from its cache file, which is trusted only while
// it matches the fonts and settings; anything else in its place is rebuilt over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frontend/render/font_atlas.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

using render::FontAtlas;
using render::FontFace;

class FontAtlasCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs on one machine out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("tb-atlas-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    file_ = dir_ / "cache" / "font-atlas.bin";  // its folder does not exist yet
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  FontAtlas load() {
    FontAtlas a;
    std::string error;
    EXPECT_TRUE(a.loadDefault(error, file_)) << error;
    return a;
  }

  static void expectSame(const FontAtlas& a, const FontAtlas& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    EXPECT_TRUE(a.pixels() == b.pixels());
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
      for (char32_t c : {U'A', U'g', U'\u20AC', U'\u2665'}) {
        EXPECT_EQ(a.glyph(face, c).u0, b.glyph(face, c).u0);
        EXPECT_EQ(a.glyph(face, c).advance, b.glyph(face, c).advance);
      }
      EXPECT_EQ(a.kerning(face, U'A', U'V'), b.kerning(face, U'A', U'V'));
      EXPECT_EQ(a.metrics(face).ascent, b.metrics(face).ascent);
    }
  }

  std::filesystem::path dir_, file_;
};

TEST_F(FontAtlasCache, TheSecondLoadReadsWhatTheFirstMade) {
  const FontAtlas made = load();
  EXPECT_FALSE(made.fromCache());
  ASSERT_TRUE(std::filesystem::exists(file_));
  const FontAtlas read = load();
  EXPECT_TRUE(read.fromCache());
  expectSame(made, read);
  EXPECT_NE(made.kerning(FontFace::Regular, U'A', U'V'), 0.0f) << "kerning comes along";
}

TEST_F(FontAtlasCache, AStaleOrDamagedFileIsMadeAgain) {
  const FontAtlas made = load();
  const auto size = std::filesystem::file_size(file_);
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"cut short", [&] { std::filesystem::resize_file(file_, size / 2); }},
      {"another key",
       [&] {
         std::fstream f(file_, std::ios::binary | std::ios::in | std::ios::out);
         f.seekg(8);  // the key follows the magic and the version
         const char byte = static_cast<char>(f.get());
         f.seekp(8);
         f.put(static_cast<char>(~byte));
       }},
      {"one byte too many", [&] { std::ofstream(file_, std::ios::binary | std::ios::app).put('x'); }},
      {"not an atlas", [&] { std::ofstream(file_, std::ios::binary | std::ios::trunc) << "hello"; }},
      {"empty", [&] { std::ofstream(file_, std::ios::binary | std::ios::trunc); }},
  };
  setLogToStderr(false);
  for (const auto& [what, damage] : damages) {
    damage();
    const FontAtlas again = load();
    EXPECT_FALSE(again.fromCache()) << what;
    expectSame(made, again);
    EXPECT_EQ(std::filesystem::file_size(file_), size) << what << ": written over whole";
    EXPECT_TRUE(load().fromCache()) << what;
  }
  setLogToStderr(true);
}

}  // namespace
}  // namespace tb::test

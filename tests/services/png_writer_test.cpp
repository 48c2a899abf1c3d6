/*
 * Writes captured RGBA frames as PNG files and reads them back with stb_image, so the check does
 * not rely on the writer's own code. Each test works in its own temporary directory, removed
 * afterwards. A bad image must fail before the existing file is touched.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/services/recording_screen_capture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace tb::test {
namespace {

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir is taken
    // from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tb-png-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PngWriter, WritesAnRgbFileThatDecodesToTheCapturedPixels) {
  RecordingScreenCapture capture;
  capture.setSize(5, 3);
  capture.setColor({10, 20, 30, 128});
  RgbaImage image = capture.captureFrame();
  // Pixel 1 * 5 + 4 = 9, so its red byte is at 36 in RGBA and at 27 in the decoded RGB.
  image.pixels[(1 * 5 + 4) * 4] = 250;  // one odd pixel, row 1 column 4, to catch a swapped layout

  // The "cache" folder does not exist yet, so the writer has to create it.
  const auto file = dir / "cache" / "shared img.png";
  ASSERT_TRUE(writePng(file, image));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 0);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(channels, 3) << "24-bit RGB";
  EXPECT_EQ(pixels[0], 10);
  EXPECT_EQ(pixels[1], 20);
  EXPECT_EQ(pixels[2], 30);
  EXPECT_EQ(pixels[(1 * 5 + 4) * 3], 250);
  EXPECT_EQ(pixels[(1 * 5 + 3) * 3], 10);
  stbi_image_free(pixels);

  capture.setSize(2, 2);
  ASSERT_TRUE(writePng(file, capture.captureFrame()));
  ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &channels));
  EXPECT_EQ(w, 2) << "the earlier file is replaced";
}

TEST_F(PngWriter, ABrokenImageWritesNothingAndKeepsTheEarlierFile) {
  const auto file = dir / "shared img.png";
  std::ofstream(file) << "earlier";
  RgbaImage broken;
  broken.width = 4;
  broken.height = 4;
  // A 4 by 4 RGBA image needs 64 bytes, so 10 contradicts its stated size.
  broken.pixels.resize(10);
  LogBook logs;
  EXPECT_FALSE(writePng(file, broken));
  EXPECT_FALSE(writePng(file, RgbaImage{}));
  EXPECT_EQ(logs.countContaining("png"), 2);
  std::ifstream in(file);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "earlier");
}

}  // namespace
}  // namespace tb::test

#pragma once
// Reading back the frame on screen, and writing an image as a PNG file (the share picture).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tb {

// 8-bit RGBA pixels, rows from the top of the picture down.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool isValid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height * 4;
  }
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The last fully drawn frame at the screen's size; an empty image when there is none.
  virtual RgbaImage captureFrame() = 0;
};

// Writes the image as a 24-bit RGB PNG (alpha dropped: the screen is opaque), replacing any
// earlier file only once the new one is complete. Creates missing folders. False, with a log
// line, on failure.
bool writePng(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace tb
